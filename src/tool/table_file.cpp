#include "tool/table_file.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/utf8.h"
#include "core/text_util.h"
#include "tool/tool_tables.h"

namespace {

constexpr int32_t kHeroRow = 999;
constexpr int32_t kLastEnemy = 999;  // the tool lists enemies 1..999 and skills 1..99
constexpr int32_t kLastSkill = 99;
constexpr double kLongMax = 2147483647.0;
const std::string kByteOrderMark = "\xEF\xBB\xBF";

// The column headings, as the tables' header lines name them.
const char* const kEnemyHeadings[] = {"*番号", "名前", "画像", "カラー画像", "HP", "WP", "攻撃",
                                      "防御", "経験値", "お金", "とくぎ", "通じないとくぎ", "$"};
const char* const kSkillHeadings[] = {"*番号", "ワザ名", "消費Wp", "効果No", "効果量"};
const char* const kEffectHeadings[] = {"%番号", "フィールド", "効果を詳しく"};
constexpr size_t kEnemyFields = std::size(kEnemyHeadings);
constexpr size_t kSkillFields = std::size(kSkillHeadings);
constexpr size_t kEffectFields = std::size(kEffectHeadings);
constexpr size_t kEnemySkills = 10, kEnemyImmunities = 11, kEnemyRowEnd = 12;  // columns, from 0

struct Row {
    int line = 0;                     // 1-based line of the file where the row starts
    std::vector<std::string> fields;  // unquoted
};

bool all_digits(const std::string& s, size_t from, size_t to) {
    if (from >= to || to > s.size()) return false;
    for (size_t i = from; i < to; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

bool is_key(const std::string& field, char mark, size_t digits) {
    return field.size() == digits + 1 && field[0] == mark && all_digits(field, 1, field.size());
}

// A whole number or a decimal one, blanks around it allowed, within a 32-bit cell.
bool is_number(const std::string& s) {
    size_t i = 0, end = s.size();
    while (i < end && s[i] == ' ') ++i;
    while (end > i && s[end - 1] == ' ') --end;
    if (i < end && (s[i] == '-' || s[i] == '+')) ++i;
    size_t digits = i;
    while (i < end && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    if (i == digits) return false;
    size_t whole = i;
    if (i < end && s[i] == '.') {
        ++i;
        while (i < end && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    }
    if (i != end) return false;
    while (digits < whole && s[digits] == '0') ++digits;
    return whole - digits <= 10 && (whole == digits || std::stod(s.substr(digits, end - digits)) <= kLongMax);
}

bool has_fraction(const std::string& s) {
    size_t dot = s.find('.');
    if (dot == std::string::npos) return false;
    for (size_t i = dot + 1; i < s.size(); ++i)
        if (s[i] >= '1' && s[i] <= '9') return true;
    return false;
}

std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// A first field that a designer meant as a key: the mark, then a sign or a digit.
bool looks_like_key(const std::string& field, char mark) {
    return field.size() >= 2 && field[0] == mark &&
           (std::isdigit(static_cast<unsigned char>(field[1])) || field[1] == '-' || field[1] == '+' ||
            field[1] == ' ');
}

// "ddd ddd " with entries of `width` digits, each followed by one blank.
bool is_list(const std::string& s, size_t width) {
    if (s.size() % (width + 1) != 0) return false;
    for (size_t at = 0; at < s.size(); at += width + 1)
        if (!all_digits(s, at, at + width) || s[at + width] != ' ') return false;
    return true;
}

// The text of the file: UTF-8 as it stands, or code page 932 decoded.
bool decode(const std::string& bytes, const std::string& name, std::string& text, std::string& error) {
    size_t bad = 0;
    if (bytes.rfind(kByteOrderMark, 0) == 0) {
        text = bytes.substr(kByteOrderMark.size());
        if (platform::Utf8_Valid(text, &bad)) return true;
        error = name + ": starts with a UTF-8 byte-order mark, but byte " + std::to_string(bad + 3) + " is not UTF-8";
        return false;
    }
    bool ascii = true;
    for (char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (!ascii && platform::Utf8_Valid(bytes)) {
        text = bytes;
        return true;
    }
    text = platform::From_Sjis(bytes);
    bad = platform::Sjis_Bad_At(bytes);
    if (bad == std::string::npos) return true;
    int line = 1;
    for (size_t i = 0; i < bad; ++i) line += bytes[i] == '\n';
    error = name + " line " + std::to_string(line) + ": byte " + std::to_string(bad) +
            " is neither UTF-8 nor code page 932 (Shift-JIS) text";
    return false;
}

// Splits CSV text into rows: fields separated by commas, a field in double quotes may hold
// commas and doubled quotes; rows end at LF or CR LF.  A problem goes to `error` (the first
// one only) and the row is read on as well as it can be.
std::vector<Row> split_rows(const std::string& text, const std::string& name, std::string& error) {
    std::vector<Row> rows;
    Row row{1, {""}};
    int line = 1, quote_line = 0;  // where the quoted field being read began
    bool quoted = false, after_quote = false, broken = false;
    auto fail = [&](int at, const std::string& why) {
        if (error.empty()) error = name + " line " + std::to_string(at) + ": " + why;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        std::string& field = row.fields.back();
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') { field += '"'; ++i; }
            else if (c == '"') {
                quoted = false;
                after_quote = true;
                if (broken) fail(quote_line, "a quoted field holds a line break, which the table cannot keep");
            } else {
                if (c == '\n') { ++line; broken = true; }
                field += c;
            }
            continue;
        }
        if (c == ',') { row.fields.emplace_back(); after_quote = false; continue; }
        if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            if (c == '\r') ++i;
            rows.push_back(std::move(row));
            row = Row{++line, {""}};
            after_quote = false;
            continue;
        }
        if (after_quote) fail(line, "text after the closing quote of a field");
        else if (c == '"' && field.empty()) { quoted = true; broken = false; quote_line = line; continue; }
        field += c;
    }
    if (quoted) fail(quote_line, "a quoted field has no closing quote");
    if (row.fields.size() > 1 || !row.fields[0].empty()) rows.push_back(std::move(row));
    return rows;
}

// Checks and mends the keyed rows of one table.
class RowCheck {
public:
    RowCheck(int32_t kind, const std::string& name, TableFile& out) : kind_(kind), name_(name), out_(out) {}

    void row(Row& r, const std::string& all_text) {
        line_ = r.line;
        std::vector<std::string>& f = r.fields;
        key_ = f[0];
        if (!key_in_range()) return;
        if (kind_ == kEnemyTable && is_key(key_, '*', 3)) enemy(f);
        else if (kind_ == kSkillTable && is_key(key_, '*', 3)) skill(f, all_text);
        else if (kind_ == kSkillTable && is_key(key_, '%', 2)) effect(f);
        else return;
        ++keyed_;
        for (size_t i = 0; i < f.size(); ++i) storable(f[i], heading(i));
    }

    int keyed() const { return keyed_; }

private:
    const char* heading(size_t column) const {
        if (kind_ == kEnemyTable) return column < kEnemyFields ? kEnemyHeadings[column] : "";
        if (key_[0] == '%') return column < kEffectFields ? kEffectHeadings[column] : "";
        return column < kSkillFields ? kSkillHeadings[column] : "";
    }

    void refuse(const std::string& column, const std::string& why) {
        if (!out_.error.empty()) return;
        out_.error = name_ + " line " + std::to_string(line_) + ", row " + key_ +
                     (column.empty() ? "" : ", column " + column) + ": " + why;
    }

    bool long_enough(const std::vector<std::string>& f, size_t needed, const char* const* headings) {
        if (f.size() >= needed) return true;
        refuse(headings[f.size()], "the row ends before this column (" + std::to_string(f.size()) + " of " +
                                       std::to_string(needed) + " fields)");
        return false;
    }

    void note(const std::string& column, const std::string& what) {
        out_.notes.push_back(name_ + " line " + std::to_string(line_) + ", row " + key_ +
                             (column.empty() ? "" : ", column " + column) + ": " + what);
    }

    // A number field: a fraction is stored as the nearest whole number, halves to the even one
    // (the data files hold whole numbers only), and said so.
    void numbers(const std::vector<std::string>& f, std::initializer_list<size_t> columns) {
        for (size_t c : columns) {
            if (!is_number(f[c])) {
                refuse(heading(c), "must be a number, found '" + f[c] + "'");
                continue;
            }
            if (has_fraction(f[c]))
                note(heading(c),
                     "the fraction " + trimmed(f[c]) + " is stored as " + std::to_string(Field_Value(f[c])));
        }
    }

    // The key's own checks: a key of the table's form and range, once in the table.  A first
    // field that starts like a key but is none (*1, *-01, *1000, 001) would be left out without
    // a word, so it is refused.  False when the row is no keyed row at all.
    bool key_in_range() {
        bool enemy_or_skill = is_key(key_, '*', 3), effect = kind_ == kSkillTable && is_key(key_, '%', 2);
        if (!enemy_or_skill && !effect) {
            if (looks_like_key(key_, '*') || (kind_ == kSkillTable && looks_like_key(key_, '%')))
                refuse("", "a key must be " +
                               std::string(kind_ == kSkillTable
                                               ? "* and three digits (*001 to *099), or % and two digits (%01)"
                                               : "* and three digits (*001 to *999)") +
                               "; this row would be left out");
            else if (!key_.empty() && all_digits(key_, 0, key_.size()))
                refuse("", "a key starts with * (*" + std::string(3 - std::min<size_t>(3, key_.size()), '0') + key_ +
                               "); this row would be left out");
            return false;
        }
        int32_t number = Field_Value(key_.substr(1));
        int32_t last = effect ? 99 : kind_ == kSkillTable ? kLastSkill : kLastEnemy;
        if (number < 1 || number > last) {
            std::string mark = key_.substr(0, 1), last_key = effect ? std::to_string(last) : Three_Digits(last);
            refuse("", std::string(effect                 ? "effect"
                                   : kind_ == kSkillTable ? "skill"
                                                          : "enemy") +
                           " numbers run from " + mark + (effect ? "01" : "001") + " to " + mark + last_key +
                           "; this row would be left out");
        }
        auto [first, fresh] = keys_.emplace(key_, line_);
        if (!fresh)
            refuse("", "the key is in the table twice (first on line " + std::to_string(first->second) +
                           "); only one row may have it");
        return true;
    }

    // Fields past the row's last column: the row end $ there, then nothing but the empty fields
    // a spreadsheet pads its rows with.
    void row_end(const std::vector<std::string>& f, size_t end_column, const char* after) {
        if (f.size() > end_column && !f[end_column].empty() && f[end_column] != "$")
            refuse("", std::string("a column too many after ") + after + ": the row ends with $ there, found '" +
                           f[end_column] + "'");
        for (size_t i = end_column + 1; i < f.size(); ++i)
            if (!f[i].empty()) {
                refuse("", "text after the row end $: '" + f[i] + "' (column " + std::to_string(i + 1) + ")");
                break;
            }
    }

    // A list column: a bare number is one entry; then every entry must be `width` digits
    // and a blank.
    void list(std::string& field, size_t column, size_t width) {
        if (!field.empty() && field.size() <= width && all_digits(field, 0, field.size())) {
            std::string entry = std::string(width - field.size(), '0') + field + " ";
            out_.notes.push_back(name_ + " line " + std::to_string(line_) + ", row " + key_ + ", column " +
                                 heading(column) + ": the bare number " + field + " is read as the list \"" +
                                 entry + "\"");
            field = entry;
        }
        if (!is_list(field, width))
            refuse(heading(column), "each entry must be " + std::to_string(width) +
                                        " digits followed by one blank, found '" + field + "'");
    }

    void storable(const std::string& field, const std::string& column) {
        std::string lacking = platform::Sjis_Lacks(field);
        if (!lacking.empty())
            refuse(column, "'" + lacking + "' cannot be written in the data files (code page 932)");
    }

    void enemy(std::vector<std::string>& f) {
        if (!long_enough(f, kEnemyFields, kEnemyHeadings)) return;
        if (Field_Value(key_.substr(1)) == kHeroRow) return;  // the learning table; its other fields are unused
        numbers(f, {2, 3, 4, 5, 6, 7, 8, 9});
        list(f[kEnemySkills], kEnemySkills, 3);
        list(f[kEnemyImmunities], kEnemyImmunities, 2);
        if (f[kEnemyRowEnd] != "$") refuse(heading(kEnemyRowEnd), "must be the row end $, found '" + f[kEnemyRowEnd] + "'");
        row_end(f, kEnemyRowEnd, "通じないとくぎ");
    }

    void skill(const std::vector<std::string>& f, const std::string& all_text) {
        if (!long_enough(f, kSkillFields, kSkillHeadings)) return;
        numbers(f, {2, 3, 4});
        std::string effect = Effect_Key(Field_Value(f[3]));
        if (is_number(f[3]) && Find_Row(all_text, effect) == std::string::npos)
            refuse(heading(3), "no effect row " + effect + " for effect number " + f[3]);
        row_end(f, kSkillFields, "効果量");
    }

    void effect(const std::vector<std::string>& f) {
        if (!long_enough(f, kEffectFields, kEffectHeadings)) return;
        if (Len(f[1]) != 1) refuse(heading(1), "must be one character, found '" + f[1] + "'");
        row_end(f, kEffectFields, "効果を詳しく");
    }

    const int32_t kind_;
    const std::string& name_;
    TableFile& out_;
    int line_ = 0;
    std::string key_;
    int keyed_ = 0;
    std::map<std::string, int> keys_;  // each key of the table, and the line of its row
};

// A row as the tool's text holds it: the empty fields a spreadsheet pads its rows with to
// the width of the sheet are left out, down to the fields the row's kind has.
std::string join(int32_t kind, std::vector<std::string> fields) {
    size_t keep = 0;
    if (is_key(fields[0], '*', 3)) keep = kind == kEnemyTable ? kEnemyFields : kSkillFields + 1;
    else if (is_key(fields[0], '%', 2)) keep = kEffectFields + 1;
    while (fields.size() > std::max<size_t>(keep, 1) && fields.back().empty()) fields.pop_back();
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) line += (i ? "," : "") + fields[i];
    return line;
}

}  // namespace

TableFile Parse_Table(int32_t kind, const std::string& bytes, const std::string& name) {
    TableFile out;
    std::string text, error;
    bool decoded = decode(bytes, name, text, error);
    std::vector<Row> rows = split_rows(text, name, error);
    // Plain text first (the effect rows are looked up in it), then the rows checked and mended.
    std::string plain;
    for (const Row& r : rows) plain += join(kind, r.fields) + "\r\n";
    RowCheck check(kind, name, out);
    for (Row& r : rows) {
        for (const std::string& field : r.fields)
            if (field.find(',') != std::string::npos && error.empty())
                error = name + " line " + std::to_string(r.line) + ", row " + r.fields[0] +
                        ": a field holds a comma, which the table cannot keep";
        check.row(r, plain);
        out.text += join(kind, r.fields) + "\r\n";
    }
    if (!error.empty()) out.error = error;  // the file itself before its rows
    if (decoded && out.error.empty() && check.keyed() == 0) out.error = name + ": no keyed rows (\"*\" and three digits)";
    return out;
}

TableFile Read_Table(int32_t kind, const std::string& path) {
    platform::FileBytes file = platform::Read_Regular_File(path, kTableLimit);
    if (!file.bytes) {
        TableFile out;
        out.read = false;
        out.error = "cannot read the table " + path + ": it " + file.error;
        return out;
    }
    return Parse_Table(kind, *file.bytes, path);
}
