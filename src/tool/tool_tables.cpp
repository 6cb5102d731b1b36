/*
 * Turns the table text into numbered list entries and then into the bytes of a data file. For each
 * row Find_Row searches the text from its start, FieldCursor walks the commas and Field_Value
 * makes integers of the number fields. The lists fill one work record again and again, with a
 * missing row showing as an empty name. Encode_Entries takes just the number from an entry and
 * builds the record anew from the table.
 */
#include "tool/tool_tables.h"

#include <algorithm>
#include <cctype>

#include "persist/records.h"
#include "core/text_util.h"
#include "core/skill_record.h"
#include "core/status_record.h"

namespace {

constexpr int32_t kHeroRow = 999;
constexpr int32_t kLastEnemy = 999;
constexpr int32_t kLastSkill = 99;

std::string key_of(int32_t number) { return "*" + Three_Digits(number); }

// Reads comma-separated fields from a position on; the last field of the text ends at its end.
class FieldCursor {
public:
    FieldCursor(const std::string& text, size_t pos) : text_(text), pos_(pos) {}
    std::string Next() {
        if (pos_ >= text_.size()) return {};
        // A comma or the end of the text ends a field, not a line break, so a row's last field can
        // run on into the next row. A number there still reads right because Field_Value stops at
        // the CR.
        size_t comma = text_.find(',', pos_);
        size_t end = comma == std::string::npos ? text_.size() : comma;
        std::string field = text_.substr(pos_, end - pos_);
        pos_ = comma == std::string::npos ? text_.size() : comma + 1;
        return field;
    }

private:
    const std::string& text_;
    size_t pos_;
};

bool is_learning_table(const std::string& field) {
    // Two digits and an equals sign, as in "05=12", tell a learning table from a picture number.
    return field.size() >= 5 && std::isdigit(static_cast<unsigned char>(field[0])) &&
           std::isdigit(static_cast<unsigned char>(field[1])) && field[2] == '=';
}

}  // namespace

std::string Effect_Key(int32_t effect) {
    // Widened to 64 bits so that the lowest int32 can be negated. -123 gives "%12" and 5 gives
    // "%05".
    std::string digits = std::to_string(effect < 0 ? -int64_t(effect) : int64_t(effect)).substr(0, 2);
    return "%" + std::string(2 - digits.size(), '0') + digits;
}

size_t Find_Row(const std::string& table, const std::string& key) {
    for (size_t at = table.find(key); at != std::string::npos; at = table.find(key, at + 1)) {
        bool line_start = at == 0 || table[at - 1] == '\n';
        size_t after = at + key.size();
        bool key_end = after == table.size() || table[after] == ',' || table[after] == '\r' || table[after] == '\n';
        if (line_start && key_end) return at;
    }
    return std::string::npos;
}

std::string Table_File_Name(int32_t kind) { return kind == kEnemyTable ? "敵キャラデータ.csv" : "わざデータ.csv"; }

int32_t Field_Value(const std::string& field) {
    size_t i = 0;
    while (i < field.size() && field[i] == ' ') ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
    double v = 0;
    while (i < field.size() && std::isdigit(static_cast<unsigned char>(field[i]))) v = v * 10 + (field[i++] - '0');
    if (i < field.size() && field[i] == '.') {
        double scale = 0.1;
        for (++i; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i, scale /= 10)
            v += (field[i] - '0') * scale;
    }
    // Capped while still a double, because converting a value beyond int32 is undefined; a larger
    // number becomes 2147483647, or its negative.
    v = std::min(v, 2147483647.0);
    return int32_t(Round_Even(negative ? -v : v));
}

bool Enemy_From_Table(const std::string& table, int32_t number, StatusRecord& r) {
    size_t at = Find_Row(table, key_of(number));
    if (at == std::string::npos) {
        r.Name.clear();
        return false;
    }
    // Skips just the asterisk, so the digits of the key are the first field: row *005 gets Level
    // 5.
    FieldCursor f(table, at + 1);
    r.Level = Field_Value(f.Next());
    r.Name = f.Next();
    std::string third = f.Next();
    r.Pic = Field_Value(third);
    for (int32_t* cell : {&r.ColorPic, &r.HP, &r.WP, &r.Ofe, &r.Def, &r.Exp, &r.Money}) *cell = Field_Value(f.Next());
    r.SkillList = f.Next();
    r.ImmuneList = f.Next();
    r.Attacks = Field_Value(f.Next());
    if (number == kHeroRow && is_learning_table(third)) {
        // The game reads the heroine's learning table from the name of record 999.
        r.Name = third;
        // Field_Value had taken the digits before the equals sign for a picture number: "05=12"
        // left 5 here.
        r.Pic = 0;
    }
    r.No = number;
    Apply_Creation_Rule(r);
    return true;
}

bool Skill_From_Table(const std::string& table, int32_t number, SkillRecord& r) {
    size_t at = Find_Row(table, key_of(number));
    if (at == std::string::npos) {
        r.Name.clear();
        return false;
    }
    FieldCursor f(table, at + 1);
    r.No = Field_Value(f.Next());
    r.Name = f.Next();
    r.WpCost = Field_Value(f.Next());
    r.EffectNo = Field_Value(f.Next());
    r.Amount = Field_Value(f.Next());
    std::string key = Effect_Key(r.EffectNo);
    size_t effect = Find_Row(table, key);
    // Reset first, since a reused record may still hold the previous skill's values when this
    // effect has no row.
    r.FieldUse = 0;
    r.Description.clear();
    if (effect != std::string::npos) {
        // "%NN," then the one-character field-use flag, a comma and the description.
        size_t flag = effect + key.size() + 1;
        // With "%11,1,text" at position 0 the flag is at 4 and the description at 6.
        if (flag < table.size()) r.FieldUse = Field_Value(table.substr(flag, 1));
        if (flag + 2 <= table.size()) r.Description = FieldCursor(table, flag + 2).Next();
    }
    return true;
}

std::vector<std::string> Enemy_Entries(const std::string& table, StatusRecord& work, const EntryHook& after_each) {
    std::vector<std::string> entries;
    for (int32_t number = 1; number <= kLastEnemy; ++number) {
        // The result can be ignored: a missing row empties Name, which the next line tests.
        Enemy_From_Table(table, number, work);
        std::string entry = work.Name.empty() ? "" : Three_Digits(number) + " " + work.Name;
        if (!entry.empty()) entries.push_back(entry);
        if (after_each) after_each(entry);
    }
    return entries;
}

std::vector<std::string> Skill_Entries(const std::string& table, StatusRecord& work, const EntryHook& after_each) {
    std::vector<std::string> entries;
    SkillRecord& w = work.Waza;
    for (int32_t number = 1; number <= kLastSkill; ++number) {
        Skill_From_Table(table, number, w);
        std::string entry = w.Name.empty() ? "" : Three_Digits(w.No) + " " + w.Name + "   \t" + w.Description;
        if (!entry.empty()) entries.push_back(entry);
        if (after_each) after_each(entry);
    }
    return entries;
}

int32_t Entry_Number(const std::string& entry) { return Field_Value(Left(entry, 3)); }

bool Encode_Entries(int32_t kind, const std::string& table, const std::vector<std::string>& entries,
                    StatusRecord& work, std::string& bytes) {
    RecordWriter out;
    for (const std::string& entry : entries) {
        // The entries must come from this same table: a number without a row would still write a
        // record, with an empty name and whatever else `work` last held.
        int32_t number = Entry_Number(entry);
        if (kind == kEnemyTable) {
            Enemy_From_Table(table, number, work);
            Write_Record(out, work);
        } else {
            Skill_From_Table(table, number, work.Waza);
            Write_Record(out, work.Waza);
        }
    }
    // Filled even when a text was too long, so the caller must test the result before using the
    // bytes.
    bytes = out.Bytes();
    return out.Ok();
}
