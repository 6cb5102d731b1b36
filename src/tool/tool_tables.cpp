#include "tool/tool_tables.h"

#include <algorithm>
#include <cctype>

#include "persist/records.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "core/text_util.h"

namespace {

constexpr int32_t kHeroRow = 999;
constexpr int32_t kLastEnemy = 999;
constexpr int32_t kLastSkill = 99;
constexpr int kEnemyFields = 13;
constexpr int kSkillFields = 5;

std::string key_of(int32_t number) { return "*" + Three_Digits(number); }

// Effect key: "%" and the first two digits of the effect number, padded with a leading zero.
std::string effect_key(int32_t effect) {
    std::string digits = std::to_string(effect < 0 ? -int64_t(effect) : int64_t(effect)).substr(0, 2);
    return "%" + std::string(2 - digits.size(), '0') + digits;
}

// Reads comma-separated fields from a position on; the last field of the text ends at its end.
class FieldCursor {
public:
    FieldCursor(const std::string& text, size_t pos) : text_(text), pos_(pos) {}
    std::string Next() {
        if (pos_ >= text_.size()) return {};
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
    return field.size() >= 5 && std::isdigit(static_cast<unsigned char>(field[0])) &&
           std::isdigit(static_cast<unsigned char>(field[1])) && field[2] == '=';
}

std::vector<std::string> split_lines(const std::string& table) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < table.size()) {
        size_t end = table.find('\n', start);
        if (end == std::string::npos) end = table.size();
        std::string line = table.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> split_fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return fields;
        start = comma + 1;
    }
}

bool keyed(const std::string& line, char mark, int digits) {
    if (int(line.size()) < digits + 1 || line[0] != mark) return false;
    for (int i = 1; i <= digits; ++i)
        if (!std::isdigit(static_cast<unsigned char>(line[size_t(i)]))) return false;
    return int(line.size()) == digits + 1 || line[size_t(digits + 1)] == ',';
}

bool is_number(const std::string& field) {
    size_t i = 0;
    while (i < field.size() && field[i] == ' ') ++i;
    return i < field.size() && std::isdigit(static_cast<unsigned char>(field[i]));
}

}  // namespace

std::string Table_File_Name(int32_t kind) { return kind == kEnemyTable ? "敵キャラデータ.csv" : "わざデータ.csv"; }

std::optional<std::string> Read_Table_File(const std::string& path, bool* not_sjis) {
    std::optional<std::string> bytes = platform::Read_File(path);
    if (!bytes) return std::nullopt;
    return Table_Text_From_Bytes(*bytes, not_sjis);
}

std::string Table_Text_From_Bytes(const std::string& bytes, bool* not_sjis) {
    std::string text = platform::From_Sjis(bytes);
    if (not_sjis) *not_sjis = platform::To_Sjis(text) != bytes;
    std::string out;
    for (const std::string& line : split_lines(text)) out += line + "\r\n";
    return out;
}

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
    v = std::min(v, 2147483647.0);
    return int32_t(Round_Even(negative ? -v : v));
}

bool Enemy_From_Table(const std::string& table, int32_t number, StatusRecord& r) {
    size_t at = table.find(key_of(number));
    if (at == std::string::npos) {
        r.Name.clear();
        return false;
    }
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
        r.Pic = 0;
    }
    r.No = number;
    Apply_Creation_Rule(r);
    return true;
}

bool Skill_From_Table(const std::string& table, int32_t number, SkillRecord& r) {
    size_t at = table.find(key_of(number));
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
    std::string key = effect_key(r.EffectNo);
    size_t effect = table.find(key);
    r.FieldUse = 0;
    r.Description.clear();
    if (effect != std::string::npos) {
        // "%NN," then the one-character field-use flag, a comma and the description.
        size_t flag = effect + key.size() + 1;
        if (flag < table.size()) r.FieldUse = Field_Value(table.substr(flag, 1));
        if (flag + 2 <= table.size()) r.Description = FieldCursor(table, flag + 2).Next();
    }
    return true;
}

std::vector<std::string> Enemy_Entries(const std::string& table, StatusRecord& work, const EntryHook& after_each) {
    std::vector<std::string> entries;
    for (int32_t number = 1; number <= kLastEnemy; ++number) {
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
        int32_t number = Entry_Number(entry);
        if (kind == kEnemyTable) {
            Enemy_From_Table(table, number, work);
            Write_Record(out, work);
        } else {
            Skill_From_Table(table, number, work.Waza);
            Write_Record(out, work.Waza);
        }
    }
    bytes = out.Bytes();
    return out.Ok();
}

namespace {

bool check_enemy_row(const std::vector<std::string>& f, std::string& why) {
    if (int(f.size()) < kEnemyFields) {
        why = "an enemy row needs 13 fields ending in $, found " + std::to_string(f.size());
        return false;
    }
    // The heroine's row carries her learning table; its other fields are not used.
    if (Field_Value(f[0].substr(1)) == kHeroRow) return true;
    if (f[12].substr(0, 1) != "$") {
        why = "field 13 must be the row end $, found '" + f[12] + "'";
        return false;
    }
    for (int col : {3, 4, 5, 6, 7, 8, 9, 10})
        if (!is_number(f[size_t(col - 1)])) {
            why = "field " + std::to_string(col) + " must be a number, found '" + f[size_t(col - 1)] + "'";
            return false;
        }
    return true;
}

bool check_skill_row(const std::vector<std::string>& f, std::string& why) {
    if (int(f.size()) < kSkillFields) {
        why = "a skill row needs number, name, WP cost, effect number and amount";
        return false;
    }
    for (int col : {3, 4, 5})
        if (!is_number(f[size_t(col - 1)])) {
            why = "field " + std::to_string(col) + " must be a number, found '" + f[size_t(col - 1)] + "'";
            return false;
        }
    return true;
}

bool check_effect_row(const std::vector<std::string>& f, std::string& why) {
    if (f.size() < 3 || Len(f[1]) != 1) {
        why = "an effect row needs its key, a one-character field-use flag and a description";
        return false;
    }
    return true;
}

}  // namespace

bool Check_Table(int32_t kind, const std::string& table, std::string& error) {
    std::vector<std::string> lines = split_lines(table);
    int rows = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        std::vector<std::string> f = split_fields(line);
        std::string why;
        bool ok = true;
        if (keyed(line, '*', 3)) {
            ++rows;
            ok = kind == kEnemyTable ? check_enemy_row(f, why) : check_skill_row(f, why);
            if (ok && kind == kSkillTable && table.find(effect_key(Field_Value(f[3]))) == std::string::npos) {
                why = "no effect row " + effect_key(Field_Value(f[3])) + " for this skill";
                ok = false;
            }
        } else if (kind == kSkillTable && keyed(line, '%', 2)) {
            ok = check_effect_row(f, why);
        }
        if (!ok) {
            error = Table_File_Name(kind) + " line " + std::to_string(i + 1) + ": " + why;
            return false;
        }
    }
    if (rows == 0) {
        error = Table_File_Name(kind) + ": no keyed rows (\"*\" and three digits)";
        return false;
    }
    return true;
}
