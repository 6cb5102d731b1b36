#include "tool/table_file.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/language.h"
#include "platform/utf8.h"
#include "core/text_util.h"
#include "tool/tool_tables.h"

namespace {

using platform::Tr_Noop_Ctx;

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

std::string n(int64_t v) { return std::to_string(v); }

// Where a problem is: the file and its line; the row's key and the column's heading too.
ToolText at_line(const std::string& name, int line, const ToolText& why) {
    return Tool_Text(Tr_Noop_Ctx("tool", "{file} {line} 行目：{why}"),
                     {{"file", name}, {"line", n(line)}, {"why", why}});
}

ToolText at_row(const std::string& name, int line, const std::string& key, const std::string& column,
                const ToolText& why) {
    if (column.empty())
        return Tool_Text(Tr_Noop_Ctx("tool", "{file} {line} 行目、{key} の行：{why}"),
                         {{"file", name}, {"line", n(line)}, {"key", key}, {"why", why}});
    return Tool_Text(Tr_Noop_Ctx("tool", "{file} {line} 行目、{key} の行、「{column}」の列：{why}"),
                     {{"file", name}, {"line", n(line)}, {"key", key}, {"column", column}, {"why", why}});
}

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
bool decode(const std::string& bytes, const std::string& name, std::string& text, ToolText& error) {
    size_t bad = 0;
    if (bytes.rfind(kByteOrderMark, 0) == 0) {
        text = bytes.substr(kByteOrderMark.size());
        if (platform::Utf8_Valid(text, &bad)) return true;
        error = Tool_Text(
            Tr_Noop_Ctx("tool", "{file}：UTF-8 のバイト順マークで始まるのに、{byte} バイト目が UTF-8 ではありません"),
            {{"file", name}, {"byte", n(int64_t(bad) + 3)}});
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
    error = at_line(
        name, line,
        Tool_Text(Tr_Noop_Ctx("tool", "{byte} バイト目が UTF-8 でもコードページ 932（シフトJIS）の文字でもありません"),
                  {{"byte", n(int64_t(bad))}}));
    return false;
}

// Splits CSV text into rows: fields separated by commas, a field in double quotes may hold
// commas and doubled quotes; rows end at LF or CR LF.  A problem goes to `error` (the first
// one only) and the row is read on as well as it can be.
std::vector<Row> split_rows(const std::string& text, const std::string& name, ToolText& error) {
    std::vector<Row> rows;
    Row row{1, {""}};
    int line = 1, quote_line = 0;  // where the quoted field being read began
    bool quoted = false, after_quote = false, broken = false;
    auto fail = [&](int at, const char* why) {
        if (error.empty()) error = at_line(name, at, Tool_Text(why));
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        std::string& field = row.fields.back();
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') { field += '"'; ++i; }
            else if (c == '"') {
                quoted = false;
                after_quote = true;
                if (broken)
                    fail(quote_line, Tr_Noop_Ctx("tool", "引用符で囲んだ欄に改行があります。表は改行を持てません"));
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
        if (after_quote) fail(line, Tr_Noop_Ctx("tool", "欄の閉じ引用符のあとに文字があります"));
        else if (c == '"' && field.empty()) { quoted = true; broken = false; quote_line = line; continue; }
        field += c;
    }
    if (quoted) fail(quote_line, Tr_Noop_Ctx("tool", "引用符で囲んだ欄に閉じ引用符がありません"));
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

    void refuse(const std::string& column, const ToolText& why) {
        if (out_.error.empty()) out_.error = at_row(name_, line_, key_, column, why);
    }

    bool long_enough(const std::vector<std::string>& f, size_t needed, const char* const* headings) {
        if (f.size() >= needed) return true;
        refuse(headings[f.size()],
               Tool_Text(Tr_Noop_Ctx("tool", "この列の前で行が終わっています（{needed} 欄のうち {count} 欄）"),
                         {{"count", n(int64_t(f.size()))}, {"needed", n(int64_t(needed))}}));
        return false;
    }

    void note(const std::string& column, const ToolText& what) {
        out_.notes.push_back(at_row(name_, line_, key_, column, what));
    }

    // A field's text as the table has it, in a message.
    static ToolText found(const char* japanese, const std::string& field) {
        return Tool_Text(japanese, {{"found", field}});
    }

    // A number field: a fraction is stored as the nearest whole number, halves to the even one
    // (the data files hold whole numbers only), and said so.
    void numbers(const std::vector<std::string>& f, std::initializer_list<size_t> columns) {
        for (size_t c : columns) {
            if (!is_number(f[c])) {
                refuse(heading(c), found(Tr_Noop_Ctx("tool", "数でなければなりません（「{found}」でした）"), f[c]));
                continue;
            }
            if (has_fraction(f[c]))
                note(heading(c), Tool_Text(Tr_Noop_Ctx("tool", "小数 {fraction} は {stored} として記録します"),
                                           {{"fraction", trimmed(f[c])}, {"stored", n(Field_Value(f[c]))}}));
        }
    }

    // The key's own checks: a key of the table's form and range, once in the table.  A first
    // field that starts like a key but is none (*1, *-01, *1000, 001) would be left out without
    // a word, so it is refused.  False when the row is no keyed row at all.
    bool key_in_range() {
        bool enemy_or_skill = is_key(key_, '*', 3), effect = kind_ == kSkillTable && is_key(key_, '%', 2);
        if (!enemy_or_skill && !effect) {
            if (looks_like_key(key_, '*') || (kind_ == kSkillTable && looks_like_key(key_, '%')))
                refuse("", Tool_Text(
                               kind_ == kSkillTable
                                   ? Tr_Noop_Ctx("tool",
                                                 "キーは * と3桁の数字（*001～*099）か、% "
                                                 "と2桁の数字（%01）です。この行は読み飛ばされてしまいます")
                                   : Tr_Noop_Ctx(
                                         "tool",
                                         "キーは * と3桁の数字（*001～*999）です。この行は読み飛ばされてしまいます")));
            else if (!key_.empty() && all_digits(key_, 0, key_.size()))
                refuse("", Tool_Text(
                               Tr_Noop_Ctx("tool", "キーは * で始まります（{key}）。この行は読み飛ばされてしまいます"),
                               {{"key", "*" + std::string(3 - std::min<size_t>(3, key_.size()), '0') + key_}}));
            return false;
        }
        int32_t number = Field_Value(key_.substr(1));
        int32_t last = effect ? 99 : kind_ == kSkillTable ? kLastSkill : kLastEnemy;
        if (number < 1 || number > last) {
            std::string mark = key_.substr(0, 1), last_key = effect ? std::to_string(last) : Three_Digits(last);
            const char* range =
                effect
                    ? Tr_Noop_Ctx("tool", "効果の番号は {first} から {last} までです。この行は読み飛ばされてしまいます")
                : kind_ == kSkillTable
                    ? Tr_Noop_Ctx("tool", "ワザの番号は {first} から {last} までです。この行は読み飛ばされてしまいます")
                    : Tr_Noop_Ctx("tool", "敵の番号は {first} から {last} までです。この行は読み飛ばされてしまいます");
            refuse("", Tool_Text(range, {{"first", mark + (effect ? "01" : "001")}, {"last", mark + last_key}}));
        }
        auto [first, fresh] = keys_.emplace(key_, line_);
        if (!fresh)
            refuse("",
                   Tool_Text(
                       Tr_Noop_Ctx("tool",
                                   "このキーは表に2度あります（はじめは {line} 行目）。キーは1つの行にしか使えません"),
                       {{"line", n(first->second)}}));
        return true;
    }

    // Fields past the row's last column: the row end $ there, then nothing but the empty fields
    // a spreadsheet pads its rows with.
    void row_end(const std::vector<std::string>& f, size_t end_column, const char* after) {
        if (f.size() > end_column && !f[end_column].empty() && f[end_column] != "$")
            refuse("", Tool_Text(
                           Tr_Noop_Ctx("tool",
                                       "「{column}」のあとの列が多すぎます。そこは行末の $ のはずが「{found}」でした"),
                           {{"column", after}, {"found", f[end_column]}}));
        for (size_t i = end_column + 1; i < f.size(); ++i)
            if (!f[i].empty()) {
                refuse("", Tool_Text(Tr_Noop_Ctx("tool", "行末の $ のあとに「{found}」があります（{number} 列目）"),
                                     {{"found", f[i]}, {"number", n(int64_t(i) + 1)}}));
                break;
            }
    }

    // A list column: a bare number is one entry; then every entry must be `width` digits
    // and a blank.
    void list(std::string& field, size_t column, size_t width) {
        if (!field.empty() && field.size() <= width && all_digits(field, 0, field.size())) {
            std::string entry = std::string(width - field.size(), '0') + field + " ";
            note(heading(column),
                 Tool_Text(Tr_Noop_Ctx("tool", "数 {number} だけなので、リスト「{entry}」として読みます"),
                           {{"number", field}, {"entry", entry}}));
            field = entry;
        }
        if (!is_list(field, width))
            refuse(
                heading(column),
                Tool_Text(Tr_Noop_Ctx("tool",
                                      "どの項目も {width} 桁の数字と空白1つでなければなりません（「{found}」でした）"),
                          {{"width", n(int64_t(width))}, {"found", field}}));
    }

    void storable(const std::string& field, const std::string& column) {
        std::string lacking = platform::Sjis_Lacks(field);
        if (!lacking.empty())
            refuse(
                column,
                Tool_Text(Tr_Noop_Ctx("tool", "「{characters}」はデータファイルに書けない文字です（コードページ 932）"),
                          {{"characters", lacking}}));
    }

    void enemy(std::vector<std::string>& f) {
        if (!long_enough(f, kEnemyFields, kEnemyHeadings)) return;
        if (Field_Value(key_.substr(1)) == kHeroRow) return;  // the learning table; its other fields are unused
        numbers(f, {2, 3, 4, 5, 6, 7, 8, 9});
        list(f[kEnemySkills], kEnemySkills, 3);
        list(f[kEnemyImmunities], kEnemyImmunities, 2);
        if (f[kEnemyRowEnd] != "$")
            refuse(heading(kEnemyRowEnd),
                   found(Tr_Noop_Ctx("tool", "行末の $ でなければなりません（「{found}」でした）"), f[kEnemyRowEnd]));
        row_end(f, kEnemyRowEnd, "通じないとくぎ");
    }

    void skill(const std::vector<std::string>& f, const std::string& all_text) {
        if (!long_enough(f, kSkillFields, kSkillHeadings)) return;
        numbers(f, {2, 3, 4});
        std::string effect = Effect_Key(Field_Value(f[3]));
        if (is_number(f[3]) && Find_Row(all_text, effect) == std::string::npos)
            refuse(heading(3), Tool_Text(Tr_Noop_Ctx("tool", "効果番号 {number} の行 {key} がありません"),
                                         {{"number", f[3]}, {"key", effect}}));
        row_end(f, kSkillFields, "効果量");
    }

    void effect(const std::vector<std::string>& f) {
        if (!long_enough(f, kEffectFields, kEffectHeadings)) return;
        if (Len(f[1]) != 1)
            refuse(heading(1), found(Tr_Noop_Ctx("tool", "1文字でなければなりません（「{found}」でした）"), f[1]));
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
    std::string text;
    ToolText error;
    bool decoded = decode(bytes, name, text, error);
    std::vector<Row> rows = split_rows(text, name, error);
    // Plain text first (the effect rows are looked up in it), then the rows checked and mended.
    std::string plain;
    for (const Row& r : rows) plain += join(kind, r.fields) + "\r\n";
    RowCheck check(kind, name, out);
    for (Row& r : rows) {
        for (const std::string& field : r.fields)
            if (field.find(',') != std::string::npos && error.empty())
                error = at_row(name, r.line, r.fields[0], "",
                               Tool_Text(Tr_Noop_Ctx("tool", "欄にカンマがあります。表はカンマを持てません")));
        check.row(r, plain);
        out.text += join(kind, r.fields) + "\r\n";
    }
    if (!error.empty()) out.error = error;  // the file itself before its rows
    if (decoded && out.error.empty() && check.keyed() == 0)
        out.error =
            Tool_Text(Tr_Noop_Ctx("tool", "{file}：キーのある行（* と3桁の数字）がありません"), {{"file", name}});
    return out;
}

TableFile Read_Table(int32_t kind, const std::string& path) {
    platform::FileBytes file = platform::Read_Regular_File(path, kTableLimit);
    if (!file.bytes) {
        TableFile out;
        out.read = false;
        // The system's reason stays as the system gives it, in English.
        out.error = file.missing ? Tool_Text(Tr_Noop_Ctx("tool", "表 {file} がありません"), {{"file", path}})
                                 : Tool_Text(Tr_Noop_Ctx("tool", "表 {file} を読めません：{why}"),
                                             {{"file", path}, {"why", file.error}});
        return out;
    }
    return Parse_Table(kind, *file.bytes, path);
}
