#include "platform/settings/settings_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "platform/files.h"
#include "platform/files_lock.h"
#include "platform/files_write.h"

namespace platform {

namespace {

// ------------------------------------------------------------ one line

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && blank(s[a])) ++a;
    while (b > a && blank(s[b - 1])) --b;
    return s.substr(a, b - a);
}

// A line of the file, taken apart.  For an entry, the value's place in the line is kept so a
// new value can be written over it with the rest of the line as it was.
struct Line {
    enum Kind { Empty, Section, Entry, Bad } kind = Empty;
    std::string name;        // the section's or the entry's name, as written
    std::string value;       // the entry's value, without quotes
    size_t value_at = 0, value_end = 0;
    std::string problem;     // Bad: what was expected
    bool broken_section = false;  // Bad: a section's name that does not end right
};

bool comment_at(const std::string& s, size_t i) { return (s[i] == ';' || s[i] == '#') && (i == 0 || blank(s[i - 1])); }

Line read_line(const std::string& raw) {
    Line l;
    size_t i = 0;
    while (i < raw.size() && blank(raw[i])) ++i;
    if (i == raw.size() || raw[i] == ';' || raw[i] == '#') return l;
    if (raw[i] == '[') {
        size_t close = raw.find(']', i);
        std::string after = close == std::string::npos ? "" : trim(raw.substr(close + 1));
        if (close == std::string::npos || !(after.empty() || after[0] == ';' || after[0] == '#')) {
            l.kind = Line::Bad;
            l.problem = "expected a section such as [keys]";
            l.broken_section = true;
            return l;
        }
        l.kind = Line::Section;
        l.name = trim(raw.substr(i + 1, close - i - 1));
        return l;
    }
    size_t eq = raw.find('=', i);
    if (eq == std::string::npos) {
        l.kind = Line::Bad;
        l.problem = "expected NAME = VALUE";
        return l;
    }
    l.kind = Line::Entry;
    l.name = trim(raw.substr(i, eq - i));
    size_t v = eq + 1;
    while (v < raw.size() && blank(raw[v])) ++v;
    if (v < raw.size() && raw[v] == '"') {
        // The closing quote is the first one after which the line ends or a comment starts: a
        // quote inside the value ("""), and quotes in a comment after it, stay what they are.
        size_t close = v;
        for (size_t q = raw.find('"', v + 1); q != std::string::npos && close == v; q = raw.find('"', q + 1)) {
            std::string after = trim(raw.substr(q + 1));
            if (after.empty() || after[0] == ';' || after[0] == '#') close = q;
        }
        if (close == v) {
            l.kind = Line::Bad;
            l.problem = "expected the value's closing double quote";
            return l;
        }
        l.value = raw.substr(v + 1, close - v - 1);
        l.value_at = v;
        l.value_end = close + 1;
    } else {
        size_t end = v;
        while (end < raw.size() && !comment_at(raw, end)) ++end;
        while (end > v && blank(raw[end - 1])) --end;
        l.value = raw.substr(v, end - v);
        l.value_at = v;
        l.value_end = end;
    }
    if (l.name.empty()) {
        l.kind = Line::Bad;
        l.problem = "expected NAME = VALUE";
    }
    return l;
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        pos = end + 1;
    }
    if (!lines.empty() && lines[0].rfind("\xEF\xBB\xBF", 0) == 0) lines[0].erase(0, 3);  // a byte order mark
    return lines;
}

// ------------------------------------------------------------ values

const char* const kSections[] = {"window", "sound", "game", "keys", "pad"};

// The defaults of the table of actions in force (worked out once for each table).
const HostSettings& defaults() { return Default_Settings(); }

std::string in_quotes(const std::string& s) { return "\"" + s + "\""; }

std::string scale_text(int scale) { return scale == 0 ? "auto" : std::to_string(scale); }

std::string key_text(KeyId key) {
    std::string name = Key_Name(key);
    bool plain = !name.empty() && !blank(name.front()) && !blank(name.back()) &&
                 name.find_first_of(";#\"") == std::string::npos;
    return plain ? name : in_quotes(name);
}

std::optional<int> whole_number(const std::string& s, int low, int high) {
    if (s.empty() || s.size() > 4) return std::nullopt;
    for (char c : s)
        if (c < '0' || c > '9') return std::nullopt;
    int n = std::stoi(s);
    if (n < low || n > high) return std::nullopt;
    return n;
}

std::optional<bool> flag(const std::string& s) {
    std::string v = lower(s);
    if (v == "true" || v == "yes" || v == "on" || v == "1") return true;
    if (v == "false" || v == "no" || v == "off" || v == "0") return false;
    return std::nullopt;
}

std::string button_list() {
    std::string out;
    for (PadId b = 0; b < kPadButtonCount; ++b) out += (b ? ", " : "") + Button_Name(b);
    return out;
}

std::string action_list(bool keys_only) {
    std::string out;
    for (int i = 0; i < Action_Count(); ++i) {
        const ActionInfo& a = Action_Info(Action_At(i));
        if (keys_only && !a.on_keys) continue;
        out += std::string(out.empty() ? "" : ", ") + a.name;
    }
    return out;
}

// ------------------------------------------------------------ reading

class Reader {
public:
    explicit Reader(std::vector<SettingsProblem>& problems) : problems_(problems), s_(defaults()) {}

    HostSettings read(const std::string& text) {
        std::vector<std::string> lines = split_lines(text);
        for (size_t i = 0; i < lines.size(); ++i) line(int(i) + 1, read_line(lines[i]));
        settle_keys();
        return s_;
    }

private:
    void report(int line, const std::string& text) { problems_.push_back({line, text}); }

    void line(int number, const Line& l) {
        if (l.kind == Line::Empty) return;
        if (l.kind == Line::Bad && l.broken_section) {
            report(number, l.problem + "; the lines up to the next section are left out");
            section_ = "?";  // no section's name: its lines belong nowhere
            return;
        }
        if (l.kind == Line::Bad) { report(number, l.problem + "; the line is left out"); return; }
        if (l.kind == Line::Section) {
            section_ = lower(l.name);
            bool known = false;
            for (const char* s : kSections) known |= section_ == s;
            if (!known)
                report(number, "expected the section [window], [sound], [game], [keys] or [pad], not [" + l.name +
                                   "]; its lines are left out");
            return;
        }
        if (section_.empty()) { report(number, "expected a section such as [keys] before the first setting; the line is left out"); return; }
        std::string name = lower(l.name);
        if (section_ == "pad") return pad(number, l);  // buttons may repeat only as an error, checked there
        if (!seen_.insert(section_ + "." + name).second) {
            report(number, l.name + " is set twice in [" + section_ + "]; the first one holds and this line is left out");
            return;
        }
        if (section_ == "window") window(number, name, l);
        else if (section_ == "sound") sound(number, name, l);
        else if (section_ == "game") game(number, name, l);
        else if (section_ == "keys") key(number, l);
    }

    void game(int number, const std::string& name, const Line& l) {
        if (name != "language") {
            report(number, "expected language in [game], not " + l.name + "; the line is left out");
            return;
        }
        std::string code = lower(l.value);
        bool plain = !code.empty() && code.size() <= 8 &&
                     code.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") == std::string::npos;
        if (plain) s_.language = code;
        else report(number, "expected a language (ja, en or auto), not \"" + l.value + "\"; it is auto");
    }

    void window(int number, const std::string& name, const Line& l) {
        if (name == "scale") {
            if (lower(l.value) == "auto") s_.scale = 0;
            else if (auto n = whole_number(l.value, 1, 4)) s_.scale = *n;
            else report(number, "expected a scale of 1 to 4 or auto, not \"" + l.value + "\"; the scale is auto");
        } else if (name == "fullscreen") {
            if (auto f = flag(l.value)) s_.fullscreen = *f;
            else report(number, "expected fullscreen = true or false, not \"" + l.value + "\"; it is false");
        } else {
            report(number, "expected scale or fullscreen in [window], not " + l.name + "; the line is left out");
        }
    }

    void sound(int number, const std::string& name, const Line& l) {
        int* volume = name == "music_volume" ? &s_.music_volume : name == "effects_volume" ? &s_.effects_volume : nullptr;
        if (!volume) {
            report(number, "expected music_volume or effects_volume in [sound], not " + l.name + "; the line is left out");
            return;
        }
        if (auto n = whole_number(l.value, 0, 100)) *volume = *n;
        else report(number, "expected a volume of 0 to 100 (percent), not \"" + l.value + "\"; it is 100");
    }

    void key(int number, const Line& l) {
        std::optional<Action> a = Action_Named(l.name);
        if (!a || !Action_Info(*a).on_keys) {
            report(number, "expected an action (" + action_list(true) + ") in [keys], not " + l.name +
                               (a ? " (the settings open with F1)" : "") + "; the line is left out");
            return;
        }
        std::string keeps = "; " + std::string(Action_Info(*a).name) + " keeps " + Key_Name(s_.key(*a));
        std::optional<KeyId> k = Key_Named(l.value);
        if (!k) { report(number, "expected a key name as SDL writes it (Q, Return, Left Shift, Keypad 8, Grave), not \"" + l.value + "\"" + keeps); return; }
        if (Key_Reserved(*k)) { report(number, Key_Name(*k) + " belongs to the window (F1 the settings, F12 screenshots)" + keeps); return; }
        s_.key(*a) = *k;
        key_lines_[*a] = number;
    }

    // Two actions on one key: the one that the file set last goes back to its default key,
    // until every action has a key of its own (each round puts one back, so it ends).
    void settle_keys() {
        for (;;) {
            std::optional<Action> loser, winner;
            for (int i = 0; i < Action_Count() && !loser; ++i)
                for (int j = i + 1; j < Action_Count() && !loser; ++j) {
                    Action a = Action_At(i), b = Action_At(j);
                    if (s_.key(a) == kNoKey || s_.key(a) != s_.key(b)) continue;
                    int line_a = key_lines_.count(a) ? key_lines_[a] : 0, line_b = key_lines_.count(b) ? key_lines_[b] : 0;
                    loser = line_a > line_b ? a : b;
                    winner = line_a > line_b ? b : a;
                }
            if (!loser) return;
            KeyId own = defaults().key(*loser);
            report(key_lines_[*loser], Key_Name(s_.key(*loser)) + " is already the key of " +
                                           Action_Info(*winner).name + "; " + Action_Info(*loser).name + " keeps " +
                                           Key_Name(own));
            s_.key(*loser) = own;
            key_lines_.erase(*loser);
        }
    }

    // BUTTON = ACTION or none.  A button takes the action from whichever button had it; an
    // action the file gives to a second button keeps the first.
    void pad(int number, const Line& l) {
        std::optional<PadId> b = Button_Named(l.name);
        if (!b) {
            report(number, "expected a controller button (" + button_list() + "), not " + l.name + "; the line is left out");
            return;
        }
        if (buttons_seen_.count(*b)) {
            report(number, Button_Name(*b) + " is set twice in [pad]; the first one holds and this line is left out");
            return;
        }
        std::optional<Action> a = Action_Named(l.value);
        if (!a && lower(l.value) != "none") {
            report(number, "expected an action (" + action_list(false) + ") or none, not \"" + l.value + "\"; " + Button_Name(*b) +
                               (Action_Of_Button(s_, *b) ? " keeps " + std::string(Action_Info(*Action_Of_Button(s_, *b)).name) : " stays unused"));
            return;
        }
        if (a && actions_seen_.count(*a)) {
            report(number, std::string(Action_Info(*a).name) + " is already on " + Button_Name(s_.button(*a)) + " (line " +
                               std::to_string(actions_seen_[*a]) + "); the line is left out");
            return;
        }
        buttons_seen_.insert(*b);
        if (std::optional<Action> had = Action_Of_Button(s_, *b)) s_.button(*had) = kNoButton;
        if (a) {
            s_.button(*a) = *b;
            actions_seen_[*a] = number;
        }
    }

    std::vector<SettingsProblem>& problems_;
    HostSettings s_;
    std::string section_;
    std::set<std::string> seen_;            // "section.name" of the entries read
    std::map<Action, int> key_lines_;       // the line that set each action's key
    std::set<PadId> buttons_seen_;
    std::map<Action, int> actions_seen_;    // the line that put each action on a button
};

// ------------------------------------------------------------ writing

// A new file starts from this text, which says what each setting takes.
const char* const kTemplate =
    "; VELDRAN's settings. The game writes this file when its settings screen (F1) closes;\n"
    "; you may edit it too. Keys are SDL's key names (Q, Return, Left Shift, Keypad 8, F5;\n"
    "; Grave is the key left of 1). [pad] gives each controller button (A, B, X, Y, Back, Start,\n"
    "; LeftShoulder, RightShoulder, LeftTrigger, RightTrigger, DPadUp, DPadDown, DPadLeft,\n"
    "; DPadRight, Guide) an action, or none. The left stick walks as the d-pad does. What the\n"
    "; command line sets (--scale, --fullscreen) is not written here.\n"
    "\n"
    "[window]\n"
    "scale = auto            ; 1..4, or auto (the largest that fits the desktop)\n"
    "fullscreen = false\n"
    "\n"
    "[sound]\n"
    "music_volume = 100      ; 0..100, percent\n"
    "effects_volume = 100\n"
    "\n"
    "[game]\n"
    "language = auto         ; ja, en, or auto (the desktop's language; Japanese when it has none of them)\n"
    "\n"
    "[keys]\n"
    "\n"
    "[pad]\n";

// The line with a new value in the old one's place; a comment after it keeps its column, and
// a blank stays between the value and the comment (else the comment would read as the value's).
std::string with_value(const std::string& raw, const Line& l, const std::string& value) {
    std::string rest = raw.substr(l.value_end);
    size_t gap = 0;
    while (gap < rest.size() && blank(rest[gap])) ++gap;
    if (gap > 0 && gap < rest.size()) {
        long wider = long(value.size()) - long(l.value_end - l.value_at);
        rest = std::string(size_t(std::max(1L, long(gap) - wider)), ' ') + rest.substr(gap);
    } else if (gap == 0 && !rest.empty()) {
        rest = " " + rest;
    }
    return raw.substr(0, l.value_at) + value + rest;
}

// The value of every setting as the file writes it, by "section.name" (lower case); every
// controller button has one ("none" when it plays nothing).
std::map<std::string, std::string> values_of(const HostSettings& s) {
    std::map<std::string, std::string> v;
    v["window.scale"] = scale_text(s.scale);
    v["window.fullscreen"] = s.fullscreen ? "true" : "false";
    v["sound.music_volume"] = std::to_string(s.music_volume);
    v["sound.effects_volume"] = std::to_string(s.effects_volume);
    v["game.language"] = s.language;
    for (int i = 0; i < Action_Count(); ++i) {
        Action a = Action_At(i);
        if (Action_Info(a).on_keys) v[std::string("keys.") + Action_Info(a).name] = key_text(s.key(a));
    }
    for (PadId b = 0; b < kPadButtonCount; ++b) {
        std::optional<Action> a = Action_Of_Button(s, b);
        v["pad." + lower(Button_Name(b))] = a ? Action_Info(*a).name : "none";
    }
    return v;
}

// The names of each section in the order a new file lists them.
std::vector<std::string> names_in(const std::string& section) {
    std::vector<std::string> out;
    if (section == "keys") {
        for (int i = 0; i < Action_Count(); ++i)
            if (Action_Info(Action_At(i)).on_keys) out.push_back(Action_Info(Action_At(i)).name);
    } else if (section == "pad") {
        std::set<PadId> listed;
        for (int i = 0; i < Action_Count(); ++i) {  // in the order of the actions, then the unused ones
            PadId b = defaults().button(Action_At(i));
            if (b != kNoButton && listed.insert(b).second) out.push_back(Button_Name(b));
        }
        for (PadId b = 0; b < kPadButtonCount; ++b)
            if (listed.insert(b).second) out.push_back(Button_Name(b));
    } else if (section == "window") {
        out = {"scale", "fullscreen"};
    } else if (section == "sound") {
        out = {"music_volume", "effects_volume"};
    } else if (section == "game") {
        out = {"language"};
    }
    return out;
}

// A line of the file as it stands, with the end it had: "\n", "\r\n", or "" for a last line
// without one.
struct RawLine {
    std::string text;
    std::string end;
};

struct RawText {
    std::string mark;  // a byte order mark before the first line
    std::vector<RawLine> lines;
    std::string eol = "\n";  // the end of the lines the writer adds: the file's own
};

RawText split_raw(const std::string& text) {
    RawText out;
    size_t pos = 0;
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
        out.mark = text.substr(0, 3);
        pos = 3;
    }
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        bool newline = end != std::string::npos;
        if (!newline) end = text.size();
        RawLine line{text.substr(pos, end - pos), newline ? "\n" : ""};
        if (!line.text.empty() && line.text.back() == '\r') {
            line.text.pop_back();
            line.end = "\r" + line.end;
        }
        out.lines.push_back(line);
        pos = end + 1;
    }
    if (text.find("\r\n") != std::string::npos) out.eol = "\r\n";
    return out;
}

// The section a line is in, as the reader sees it: "" before the first, "?" after a broken
// header (its lines belong nowhere), else the section's name in lower case.
void follow_section(const Line& l, std::string& section) {
    if (l.kind == Line::Section) section = lower(l.name);
    else if (l.kind == Line::Bad && l.broken_section) section = "?";
}

bool known_section(const std::string& section) {
    for (const char* s : kSections)
        if (section == s) return true;
    return false;
}

// The setting a line of a known section names ("keys.status"), or "" for none: an entry, or a
// malformed line with a name before its "=".
std::string setting_of(const std::string& raw, const Line& l, const std::string& section) {
    if (!known_section(section)) return "";
    std::string name;
    if (l.kind == Line::Entry) {
        name = l.name;
    } else if (l.kind == Line::Bad && !l.broken_section) {
        size_t eq = raw.find('=');
        if (eq == std::string::npos) return "";
        name = trim(raw.substr(0, eq));
    } else {
        return "";
    }
    if (section == "pad")
        if (std::optional<PadId> b = Button_Named(name)) name = Button_Name(*b);
    return section + "." + lower(name);
}

// `base` with the settings of `rewrite` given their values of `values`: the first line that
// names each gets the new value, a setting no line names is added at the end of its section
// (or in a new section at the end), and every other line stays exactly as it was.
std::string render(const std::string& base, const std::map<std::string, std::string>& values,
                   const std::set<std::string>& rewrite) {
    RawText raw = split_raw(base);
    std::vector<RawLine>& lines = raw.lines;
    std::set<std::string> named;                // the settings some line names
    std::map<std::string, size_t> section_end;  // after the last non-blank line of each known section
    std::string section;
    for (size_t i = 0; i < lines.size(); ++i) {
        Line l = read_line(lines[i].text);
        follow_section(l, section);
        if (known_section(section) && l.kind != Line::Empty) section_end[section] = i + 1;
        std::string key = setting_of(lines[i].text, l, section);
        auto value = values.find(key);
        if (value == values.end() || !named.insert(key).second || !rewrite.count(key)) continue;
        if (l.kind == Line::Entry) {
            lines[i].text = with_value(lines[i].text, l, value->second);
        } else {  // a malformed line: its name stays, the rest is the value
            size_t eq = lines[i].text.find('=');
            lines[i].text = lines[i].text.substr(0, eq) + "= " + value->second;
        }
    }
    // What no line names goes to its section, the sections' additions placed from the last up.
    std::map<size_t, std::vector<std::string>> inserts;
    std::vector<std::string> new_sections;
    for (const char* sec : kSections) {
        std::vector<std::string> missing;
        for (const std::string& name : names_in(sec)) {
            std::string key = std::string(sec) + "." + lower(name);
            if (rewrite.count(key) && !named.count(key)) missing.push_back(name + " = " + values.at(key));
        }
        if (missing.empty()) continue;
        auto end = section_end.find(sec);
        if (end == section_end.end()) {
            new_sections.push_back(std::string("[") + sec + "]");
            new_sections.insert(new_sections.end(), missing.begin(), missing.end());
            continue;
        }
        std::vector<std::string>& at = inserts[end->second];
        at.insert(at.end(), missing.begin(), missing.end());
    }
    auto add = [&](std::vector<RawLine>& out, const std::string& text) {
        // The line before it ends now: a lone CR there becomes CR LF, nothing the file's end.
        if (!out.empty() && out.back().end.find('\n') == std::string::npos)
            out.back().end = out.back().end.empty() ? raw.eol : "\r\n";
        out.push_back({text, raw.eol});
    };
    std::vector<RawLine> out;
    for (size_t i = 0; i <= lines.size(); ++i) {
        if (auto at = inserts.find(i); at != inserts.end())
            for (const std::string& text : at->second) add(out, text);
        if (i < lines.size()) out.push_back(lines[i]);
    }
    for (size_t i = 0; i < new_sections.size(); ++i) {
        bool header = new_sections[i].front() == '[';
        if (header && !out.empty() && !trim(out.back().text).empty()) add(out, "");
        add(out, new_sections[i]);
    }
    std::string text = raw.mark;
    for (const RawLine& l : out) text += l.text + l.end;
    return text;
}

bool only_blanks(const std::string& text) {
    for (char c : text)
        if (!blank(c) && c != '\r' && c != '\n') return false;
    return true;
}

}  // namespace

HostSettings Parse_Settings(const std::string& text, std::vector<SettingsProblem>& problems) {
    std::vector<SettingsProblem> found;
    HostSettings s = Reader(found).read(text);
    std::stable_sort(found.begin(), found.end(),
                     [](const SettingsProblem& a, const SettingsProblem& b) { return a.line < b.line; });
    problems.insert(problems.end(), found.begin(), found.end());
    return s;
}

std::string Write_Settings(const std::string& old_text, const HostSettings& s) {
    // A new file lists every setting; the player's own file changes only where the settings do.
    bool fresh = only_blanks(old_text);
    std::string base = fresh ? kTemplate : old_text;
    std::vector<SettingsProblem> ignored;
    std::map<std::string, std::string> want = values_of(s);
    std::map<std::string, std::string> was = values_of(Parse_Settings(base, ignored));
    std::set<std::string> rewrite;
    for (const auto& [key, value] : want)
        if (fresh || was.at(key) != value) rewrite.insert(key);
    // A changed line can change what another one means (a key freed for a line that lost it
    // to this one): such settings are written too, until the text reads as `s`.
    for (;;) {
        std::string text = render(base, want, rewrite);
        std::map<std::string, std::string> got = values_of(Parse_Settings(text, ignored));
        size_t before = rewrite.size();
        for (const auto& [key, value] : want)
            if (got.at(key) != value) rewrite.insert(key);
        if (rewrite.size() == before) return text;
    }
}

std::string Default_Settings_Path(const std::function<std::string(const std::string&)>& env) {
    std::string config = env("XDG_CONFIG_HOME");
    if (config.empty() || config[0] != '/') {
        std::string home = env("HOME");
        if (home.empty()) return "";
        config = home + "/.config";
    }
    return config + "/veldran/settings.ini";
}

SettingsFile Load_Settings_File(const std::string& path) {
    SettingsFile out;
    FileBytes file = Read_Regular_File(path, kSettingsLimit);
    if (file.missing) return out;
    if (!file.bytes) {
        out.not_writable = path + " " + file.error + "; it is left as it is";
        out.messages.push_back(path + ": " + file.error +
                               "; the default settings are used and the file is not written");
        return out;
    }
    out.text = *file.bytes;
    std::vector<SettingsProblem> problems;
    out.settings = Parse_Settings(out.text, problems);
    for (const SettingsProblem& p : problems)
        out.messages.push_back(path + ":" + std::to_string(p.line) + ": " + p.text);
    return out;
}

bool Save_Settings_File(const std::string& path, const std::string& text, std::string& error) {
    std::filesystem::path file(path);
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) { error = "cannot make the folder " + file.parent_path().string() + ": " + ec.message(); return false; }
    return Replace_File(path, text, error);
}

HostSettings Merge_Settings(const HostSettings& now_in_file, const HostSettings& read, const HostSettings& wanted) {
    HostSettings out = now_in_file;
    if (wanted.scale != read.scale) out.scale = wanted.scale;
    if (wanted.fullscreen != read.fullscreen) out.fullscreen = wanted.fullscreen;
    if (wanted.music_volume != read.music_volume) out.music_volume = wanted.music_volume;
    if (wanted.effects_volume != read.effects_volume) out.effects_volume = wanted.effects_volume;
    if (wanted.language != read.language) out.language = wanted.language;
    // The bindings go as a whole: taken apart, they could give one key to two actions.
    if (wanted.keys != read.keys) out.keys = wanted.keys;
    if (wanted.pad != read.pad) out.pad = wanted.pad;
    return out;
}

bool Update_Settings_File(const std::string& path, SettingsUpdate& update, std::string& error) {
    std::filesystem::path file(path);
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot make the folder " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    WriteLock lock(Folder_Of(path), kSettingsLockWaitMs);
    if (!lock.Held()) {
        error = lock.Why() + "; " + path + " is not written";
        return false;
    }
    Remove_Stale_Temporaries(path);  // of a game killed while it wrote the file
    FileBytes now = Read_Regular_File(path, kSettingsLimit);
    if (!now.bytes && !now.missing) {
        error = path + " " + now.error + "; it is left as it is";
        return false;
    }
    HostSettings target = update.wanted;
    std::string base = update.text;
    update.merged = false;
    if (now.bytes && *now.bytes != update.text) {
        // Changed since it was read (by the player, or another game): its text and its settings
        // stay, with this run's changes over them.
        std::vector<SettingsProblem> ignored;
        base = *now.bytes;
        target = Merge_Settings(Parse_Settings(base, ignored), update.read, update.wanted);
        update.merged = true;
    }
    std::string text = Write_Settings(base, target);
    if (!(now.bytes && text == *now.bytes) && !Replace_File(path, text, error)) return false;
    update.text = text;
    update.read = target;
    update.wanted = target;
    return true;
}

}  // namespace platform
