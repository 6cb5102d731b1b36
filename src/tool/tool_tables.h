#pragma once
// The conversion tool's two tables as text: the enemy table (敵キャラデータ.csv) and the
// skill table (わざデータ.csv).  Lines end in CR LF; keyed rows start with "*" and three
// digits (skills and enemies) or "%" and two digits (skill effects); fields are separated
// by commas and read verbatim, numbers by their leading digits.  Every other line is ignored.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct SkillRecord;   // core/skill_record.h
struct StatusRecord;  // core/status_record.h

constexpr int32_t kEnemyTable = 0;
constexpr int32_t kSkillTable = 1;

std::string Table_File_Name(int32_t kind);  // "敵キャラデータ.csv" or "わざデータ.csv"
// The key of an effect row: "%" and the first two digits of the effect number, padded
// with a leading zero.
std::string Effect_Key(int32_t effect);

// Where the row of `key` ("*005", "%11") starts: the key at the start of a line, followed by a
// comma or the line's end (so "*1000" and a "*100" inside a name are not the row of *100).
// npos when the table has no such row.
size_t Find_Row(const std::string& table, const std::string& key);

// The numeric value of a field: leading digits (after blanks and a sign), a fraction
// rounded to the nearest whole number with halves to even, 0 when no digit comes first.
int32_t Field_Value(const std::string& field);

// Builds enemy `number` from the table into `r` (the thirteen fields of its row, then the
// creation rule).  Row 999 keeps the heroine's learning table in Name even when the table
// carries it in the third field.  When the row is missing only r.Name is emptied: false.
bool Enemy_From_Table(const std::string& table, int32_t number, StatusRecord& r);

// Builds skill `number` into `r`: its row's five fields and, from the row of its effect
// number, FieldUse and Description.  When the row is missing only r.Name is emptied: false.
bool Skill_From_Table(const std::string& table, int32_t number, SkillRecord& r);

// The list entries: enemies 1..999 as "NNN name", skills 1..99 as "NNN name   \tdescription";
// a row with an empty name is left out.  `work` is the tool's work record; `after_each` runs
// after every number with its entry ("" when not listed): the window adds it to its list
// and lets its events run there.
using EntryHook = std::function<void(const std::string& entry)>;
std::vector<std::string> Enemy_Entries(const std::string& table, StatusRecord& work, const EntryHook& after_each = {});
std::vector<std::string> Skill_Entries(const std::string& table, StatusRecord& work, const EntryHook& after_each = {});

// The number an entry stands for: the value of its first three characters.
int32_t Entry_Number(const std::string& entry);

// The data file for the entries, in their order: one StatusRecord (kind 0, built in `work`)
// or one SkillRecord (kind 1, built in work.Waza) per entry.  False when a text is too long
// to be stored.
bool Encode_Entries(int32_t kind, const std::string& table, const std::vector<std::string>& entries,
                    StatusRecord& work, std::string& bytes);
