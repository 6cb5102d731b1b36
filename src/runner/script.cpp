/*
 * Turns the text of a script, together with the files it includes, into one flat list of typed
 * commands. The text is cut into lines, a LineReader takes the words of a line from left to right,
 * and the first word picks the code that reads the others. A line that does not fit throws
 * Malformed; the line loop catches it, adds the place and the raw line, and the parse ends at that
 * first error. An include calls the same loop again, with a depth count that stops endless
 * nesting. Other functions here write conditions back as text, sort commands into kinds and map
 * key names to codes.
 */
#include "runner/script.h"

#include <cerrno>
#include <cstdlib>

#include "platform/files.h"
#include "platform/forms/forms.h"

namespace script {

namespace {

constexpr int kMaxIncludeDepth = 8;  // deeper than any prelude needs: a file that includes itself

// Used in both directions: Op_Of finds the operator of a word, Condition::Written the word of an
// operator. Words are compared whole, so "<" before "<=" would do no harm.
const struct {
    const char* word;
    Op op;
} kOps[] = {{"==", Op::Equal}, {"!=", Op::NotEqual}, {"<=", Op::LessEqual},     {">=", Op::GreaterEqual},
            {"<", Op::Less},   {">", Op::Greater},   {"contains", Op::Contains}};

bool is_integer(const std::string& s) {
    size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    // Refuses the empty word and a lone sign; "-12" and "+12" pass. The size of the number is not
    // checked here, so each caller sets its own limit.
    if (i >= s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// The reverse of LineReader::Quoted: an escape added to one has to be added to the other, or a
// written text no longer reads back the same.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

// Raised by the reader of one line: the message says what was expected.
struct Malformed {
    std::string why;
};

// Reads the words of one line from left to right.
class LineReader {
public:
    explicit LineReader(std::string line) : s_(std::move(line)) {}

    bool At_End() {
        skip_blanks();
        return pos_ >= s_.size();
    }

    // The next blank-separated word; parentheses keep "Pixel(3, 4)" together.
    std::string Word() {
        skip_blanks();
        size_t start = pos_;
        int depth = 0;
        // In "Pixel(3, 4)" the depth is 1 from the opening parenthesis on, so the blank after the
        // comma does not end the word. A parenthesis left open takes the rest of the line into the
        // word.
        while (pos_ < s_.size() && (depth > 0 || (s_[pos_] != ' ' && s_[pos_] != '\t'))) {
            if (s_[pos_] == '(') ++depth;
            if (s_[pos_] == ')') --depth;
            ++pos_;
        }
        return s_.substr(start, pos_ - start);
    }

    // Drops the blanks in front but keeps those at the end of the line, and leaves the reader at
    // its end.
    std::string Rest() {
        skip_blanks();
        std::string rest = s_.substr(pos_);
        pos_ = s_.size();
        return rest;
    }

    bool At_Quote() {
        skip_blanks();
        return pos_ < s_.size() && s_[pos_] == '"';
    }

    // A double-quoted text with the escapes \\ \" \r \n \t.
    std::string Quoted() {
        skip_blanks();
        std::string out;
        // Steps over the opening quote without looking at it, so callers must have had true from
        // At_Quote first.
        for (++pos_; pos_ < s_.size(); ++pos_) {
            char c = s_[pos_];
            if (c == '"') {
                ++pos_;
                return out;
            }
            // A backslash as the very last character has nothing to escape; it is taken as it is,
            // and the text then fails as not closed.
            if (c == '\\' && pos_ + 1 < s_.size()) {
                switch (s_[++pos_]) {
                case '\\': out += '\\'; break;
                case '"': out += '"'; break;
                case 'r': out += '\r'; break;
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                default: throw Malformed{std::string("unknown escape \\") + s_[pos_] + " in a text"};
                }
                continue;
            }
            out += c;
        }
        throw Malformed{"a text is not closed by a double quote"};
    }

    // A whole number of milliseconds, 0..2147483647.
    int32_t Ms(const char* what) {
        std::string w = Word();
        if (w.empty()) throw Malformed{std::string(what) + " is missing"};
        // is_integer lets a sign through, so it is refused separately: even "+5" is no length of
        // time.
        if (!is_integer(w) || w[0] == '-' || w[0] == '+')
            throw Malformed{std::string(what) + " must be a whole number of milliseconds, not '" + w + "'"};
        // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
        // spoil the test. errno catches what exceeds 64 bits, the comparison what lies between:
        // 2147483647 passes, 2147483648 does not.
        errno = 0;
        long long v = std::strtoll(w.c_str(), nullptr, 10);
        if (errno == ERANGE || v > kMaxMs)
            throw Malformed{std::string(what) + " " + w + " is more than " + std::to_string(kMaxMs) + " ms"};
        return int32_t(v);
    }

    // A VALUE: an integer (64 bits) or a double-quoted text.
    Value Value_Word(const char* what) {
        Value v;
        if (At_Quote()) {
            v.is_text = true;
            v.text = Quoted();
            return v;
        }
        std::string w = Word();
        if (w.empty()) throw Malformed{std::string(what) + " is missing (an integer or a double-quoted text)"};
        if (!is_integer(w))
            throw Malformed{std::string(what) + " must be an integer or a double-quoted text, not '" + w + "'"};
        errno = 0;
        v.number = std::strtoll(w.c_str(), nullptr, 10);
        if (errno == ERANGE) throw Malformed{"the number " + w + " is too big (an integer has 64 bits)"};
        return v;
    }

    void Expect_End() {
        if (!At_End()) throw Malformed{"unexpected '" + Rest() + "' at the end"};
    }

private:
    void skip_blanks() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
    }
    std::string s_;
    size_t pos_ = 0;
};

Condition read_condition(LineReader& in) {
    Condition c;
    // Path, operator and value need blanks between them: "Tick>=5" is read as one word, and the
    // operator is then reported as wrong.
    c.path = in.Word();
    if (c.path.empty()) throw Malformed{"a condition PATH OP VALUE is missing"};
    std::string op = in.Word();
    std::optional<Op> known = Op_Of(op);
    if (known) c.op = *known;
    else throw Malformed{"the operator must be one of == != < <= > >= contains, not '" + op + "'"};
    c.value = in.Value_Word("the value");
    return c;
}

Key read_key(LineReader& in, Motion motion) {
    Key k;
    k.motion = motion;
    std::string name = in.Word();
    const std::string shift = "Shift+";
    // The prefix is cut off before the lookup: "Shift+F5" sets shift and looks up F5. It has to be
    // written exactly so, capital S included.
    k.shift = name.rfind(shift, 0) == 0;
    k.code = Key_Code_Of(k.shift ? name.substr(shift.size()) : name);
    if (!k.code) throw Malformed{name.empty() ? "a key name is missing" : "unknown key '" + name + "'"};
    // Only a press has a length. After `down` or `up` a number stays unread, and Expect_End in
    // parse_lines then refuses the line.
    if (motion == Motion::Press && !in.At_End()) k.release_ms = in.Ms("the press length");
    return k;
}

Pad read_pad(LineReader& in, Motion motion) {
    Pad p;
    p.motion = motion;
    std::string name = in.Word();
    std::optional<platform::PadButton> button = platform::Pad_Button_Named(name);
    if (!button)
        throw Malformed{name.empty() ? "a controller button is missing" : "unknown controller button '" + name + "'"};
    p.button = *button;
    if (motion == Motion::Press && !in.At_End()) p.release_ms = in.Ms("the press length");
    return p;
}

// Reads the words a command knows and mostly leaves the check for extra ones to parse_lines. An
// error is thrown, so a returned command has its required parts.
Command read_command(const std::string& verb, LineReader& in) {
    if (verb == "wait") return Wait{in.Ms("the wait")};
    if (verb == "press") return read_key(in, Motion::Press);
    if (verb == "down") return read_key(in, Motion::Down);
    if (verb == "up") return read_key(in, Motion::Up);
    if (verb == "pad") return read_pad(in, Motion::Press);
    if (verb == "paddown") return read_pad(in, Motion::Down);
    if (verb == "padup") return read_pad(in, Motion::Up);
    if (verb == "click") {
        Click c{in.Word()};
        if (c.target.empty()) throw Malformed{"click needs a control name"};
        return c;
    }
    if (verb == "wheel") {
        Wheel w{in.Word()};
        std::string notches = in.Word();
        if (w.control.empty() || notches.empty()) throw Malformed{"wheel needs a control name and a number of notches"};
        // The sign counts among the 6 characters, so the range is -99999 to 999999 and atoi cannot
        // overflow.
        if (!is_integer(notches) || notches.size() > 6)
            throw Malformed{"the notches must be a whole number, not '" + notches + "'"};
        w.notches = std::atoi(notches.c_str());
        return w;
    }
    if (verb == "clickat") {
        ClickAt c;
        std::string x = in.Word(), y = in.Word();
        // A missing number needs no test of its own, since is_integer refuses the empty word. Five
        // characters allow 99999 but only -9999, as the sign is counted.
        if (!is_integer(x) || !is_integer(y) || x.size() > 5 || y.size() > 5)
            throw Malformed{"clickat needs a place X Y of the window picture in whole numbers"};
        c.x = std::atoi(x.c_str());
        c.y = std::atoi(y.c_str());
        if (!in.At_End()) {
            if (in.Word() != "right") throw Malformed{"clickat X Y takes only the word right after the place"};
            c.right = true;
        }
        return c;
    }
    if (verb == "type") {
        Type t;
        t.box = in.Word();
        if (t.box.empty()) throw Malformed{"type needs a text box name and a text"};
        // The quoted form is for escapes and for blanks at the start of the text. Without quotes
        // the rest of the line is typed literally, a backslash included, and may be empty.
        if (in.At_Quote()) {
            t.text = in.Quoted();
            // Checked here because parse_lines makes no end check for `type`; otherwise words
            // after the closing quote would be dropped silently.
            in.Expect_End();
        } else {
            t.text = in.Rest();
        }
        return t;
    }
    if (verb == "until") {
        Until u{read_condition(in)};
        if (!in.At_End()) {
            std::string word = in.Word();
            if (word != "timeout")
                throw Malformed{"unexpected '" + word + "': only 'timeout MS' may follow the condition"};
            u.timeout_ms = in.Ms("the timeout");
        }
        return u;
    }
    if (verb == "expect") return Expect{read_condition(in)};
    if (verb == "set") {
        Set s;
        s.path = in.Word();
        if (s.path.empty()) throw Malformed{"set needs a state path and a value"};
        s.value = in.Value_Word("the value to set");
        return s;
    }
    if (verb == "call") {
        // Arguments are kept as texts, so 5 and "5" arrive the same; quotes are needed only for
        // blanks, escapes or an empty argument.
        Call c;
        c.proc = in.Word();
        if (c.proc.empty()) throw Malformed{"call needs a procedure name"};
        while (!in.At_End()) c.args.push_back(in.At_Quote() ? in.Quoted() : in.Word());
        return c;
    }
    if (verb == "dump") {
        Dump d;
        while (!in.At_End()) d.paths.push_back(in.Word());
        return d;
    }
    if (verb == "shot") {
        // Takes the whole rest of the line, so a file name may contain blanks without quotes.
        Shot s{in.Rest()};
        if (s.file.empty()) throw Malformed{"shot needs a file name"};
        return s;
    }
    throw Malformed{"unknown command '" + verb + "'"};
}

// top_number: the main script's line that included this file (0 for the main script).
bool parse_lines(const std::string& text, std::vector<Line>& lines, std::string& error, const std::string& folder,
                 const std::string& where_prefix, int depth, int top_number);

// Splices the lines of an included file in place of its `include` line.
bool include(const std::string& file, std::vector<Line>& lines, std::string& error, const std::string& folder,
             const std::string& where, int depth, int top_number) {
    // The main script has depth 0 and its include makes depth 1. A file at depth 8 is still
    // parsed, but an include line inside it is refused.
    if (depth >= kMaxIncludeDepth) {
        error = where + ": includes nest deeper than " + std::to_string(kMaxIncludeDepth) +
                " files (does a file include itself?)";
        return false;
    }
    // A relative name counts from the folder of the including file, not of the main script:
    // "common/a.txt" included from folder "scripts" is "scripts/common/a.txt", and its own
    // includes start in "scripts/common".
    std::string path = !file.empty() && file[0] == '/' ? file : folder + "/" + file;
    platform::FileBytes text = platform::Read_Regular_File(path);
    if (!text.bytes) {
        error = where + ": cannot read the included file " + path + ": it " + text.error;
        return false;
    }
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return parse_lines(*text.bytes, lines, error, slash == std::string::npos ? "." : path.substr(0, slash),
                       where + ", " + name, depth + 1, top_number);
}

bool parse_lines(const std::string& text, std::vector<Line>& lines, std::string& error, const std::string& folder,
                 const std::string& where_prefix, int depth, int top_number) {
    // Editors on Windows start a UTF-8 file with a byte-order mark: it is no part of the first line.
    static const std::string kByteOrderMark = "\xEF\xBB\xBF";
    size_t pos = text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0 ? kByteOrderMark.size() : 0;
    int number = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string raw = text.substr(pos, end - pos);
        pos = end + 1;
        // Blank lines and comments are counted too, so the numbers match those an editor shows.
        ++number;
        // A carriage return is no blank to LineReader; left in place it would stick to the last
        // word of each line in a file with Windows line ends.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        size_t first = raw.find_first_not_of(" \t");
        if (first != std::string::npos && raw[first] != '#') {
            std::string here = (depth == 0 ? "script line " : where_prefix + " line ") + std::to_string(number);
            LineReader in(raw.substr(first));
            std::string verb = in.Word();
            try {
                if (verb == "include") {
                    std::string file = in.Rest();
                    if (file.empty()) throw Malformed{"include needs a file name"};
                    // A failed include has already set its message, so it returns at once and does
                    // not pass through the handler below. Lines added before an error stay in
                    // `lines`.
                    if (!include(file, lines, error, folder, here, depth, depth == 0 ? number : top_number))
                        return false;
                } else {
                    Line line;
                    // Commands from included files, however deep, carry the number of the main
                    // script's include line; `where` has the exact place.
                    line.number = depth == 0 ? number : top_number;
                    line.where = here;
                    line.text = raw.substr(first);
                    line.command = read_command(verb, in);
                    // These four read to the end of the line themselves; for the other commands a
                    // leftover word is an error.
                    if (!std::holds_alternative<Call>(line.command) && !std::holds_alternative<Dump>(line.command) &&
                        !std::holds_alternative<Type>(line.command) && !std::holds_alternative<Shot>(line.command))
                        in.Expect_End();
                    lines.push_back(std::move(line));
                }
            } catch (const Malformed& m) {
                error = here + ": " + m.why + ": " + raw;
                return false;
            }
        }
        if (end == text.size()) break;
    }
    return true;
}

}  // namespace

// Writes the value the way Value_Word reads it, so the result can stand in a script again.
std::string Value::Written() const { return is_text ? quoted(text) : std::to_string(number); }

std::string Condition::Written() const {
    const char* word = "==";
    for (auto& o : kOps)
        if (o.op == op) word = o.word;
    return path + " " + word + " " + value.Written();
}

// A click whose target starts with "MsgBox." is not counted as input; Answers_Message_Box claims
// it instead, so no click belongs to both.
bool Is_Input(const Command& c) {
    if (auto* click = std::get_if<Click>(&c)) return click->target.rfind("MsgBox.", 0) != 0;
    return std::holds_alternative<Key>(c) || std::holds_alternative<Pad>(c) || std::holds_alternative<Wheel>(c) ||
           std::holds_alternative<ClickAt>(c) || std::holds_alternative<Type>(c);
}

bool Answers_Message_Box(const Command& c) {
    if (auto* click = std::get_if<Click>(&c)) return click->target.rfind("MsgBox.", 0) == 0;
    // An `expect` on a "MsgBox." path counts as well, but an `until` on the same path does not.
    if (auto* expect = std::get_if<Expect>(&c)) return expect->condition.path.rfind("MsgBox.", 0) == 0;
    return false;
}

std::optional<Op> Op_Of(const std::string& word) {
    for (auto& o : kOps)
        if (word == o.word) return o.op;
    return std::nullopt;
}

}  // namespace script

bool Parse_Script(const std::string& text, std::vector<ScriptLine>& lines, std::string& error,
                  const std::string& folder) {
    // Depth 0 makes the places read "script line N"; the prefix and the top number are used only
    // for included files. Lines are appended, so `lines` is not cleared first.
    return script::parse_lines(text, lines, error, folder, "", 0, 0);
}

// 0 means no such key, which read_key reports. Names are case-sensitive: "A" is a key, "a" is not.
// Letters and digits use their character code as key code, so "A" gives 65.
int Key_Code_Of(const std::string& name) {
    using namespace platform::keys;
    static const std::pair<const char*, int> named[] = {
        {"Left", Left},     {"Up", Up},       {"Right", Right},         {"Down", Down}, {"Enter", Enter},
        {"Escape", Escape}, {"Space", Space}, {"Backspace", Backspace}, {"Tab", Tab}};
    for (auto& [n, code] : named)
        if (name == n) return code;
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return name[0];
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return name[0];
    if (name.size() >= 2 && name[0] == 'F') {
        int n = std::atoi(name.c_str() + 1);
        // atoi ignores what follows the digits, so the name is built again and compared: "F5"
        // gives F1 + 4, while "F05" and "F5x" are refused.
        if (n >= 1 && n <= 12 && name == "F" + std::to_string(n)) return F1 + n - 1;
    }
    return 0;
}
