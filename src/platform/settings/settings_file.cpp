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
        size_t close = raw.rfind('"');
        std::string after = close > v ? trim(raw.substr(close + 1)) : "";
        if (close == v || !(after.empty() || after[0] == ';' || after[0] == '#')) {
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

const char* const kSections[] = {"window", "sound", "keys", "pad"};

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
    for (int i = 0; i < kActionCount; ++i) {
        const ActionInfo& a = Action_Info(Action_At(i));
        if (keys_only && !a.on_keys) continue;
        out += std::string(out.empty() ? "" : ", ") + a.name;
    }
    return out;
}

// ------------------------------------------------------------ reading

class Reader {
public:
    explicit Reader(std::vector<SettingsProblem>& problems) : problems_(problems), s_(Default_Settings()) {}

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
            if (!known) report(number, "expected the section [window], [sound], [keys] or [pad], not [" + l.name + "]; its lines are left out");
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
        else if (section_ == "keys") key(number, l);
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
        std::string keeps = "; " + std::string(Action_Info(*a).label) + " keeps " + Key_Name(s_.key(*a));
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
            for (int i = 0; i < kActionCount && !loser; ++i)
                for (int j = i + 1; j < kActionCount && !loser; ++j) {
                    Action a = Action_At(i), b = Action_At(j);
                    if (s_.key(a) == kNoKey || s_.key(a) != s_.key(b)) continue;
                    int line_a = key_lines_.count(a) ? key_lines_[a] : 0, line_b = key_lines_.count(b) ? key_lines_[b] : 0;
                    loser = line_a > line_b ? a : b;
                    winner = line_a > line_b ? b : a;
                }
            if (!loser) return;
            HostSettings defaults = Default_Settings();
            report(key_lines_[*loser], Key_Name(s_.key(*loser)) + " is already the key of " + Action_Info(*winner).label + "; " +
                                           Action_Info(*loser).label + " keeps " + Key_Name(defaults.key(*loser)));
            s_.key(*loser) = defaults.key(*loser);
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
    "[keys]\n"
    "\n"
    "[pad]\n";

// The line with a new value in the old one's place; a comment after it keeps its column.
std::string with_value(const std::string& raw, const Line& l, const std::string& value) {
    std::string rest = raw.substr(l.value_end);
    size_t gap = 0;
    while (gap < rest.size() && blank(rest[gap])) ++gap;
    if (gap > 0 && gap < rest.size()) {
        long wider = long(value.size()) - long(l.value_end - l.value_at);
        rest = std::string(size_t(std::max(1L, long(gap) - wider)), ' ') + rest.substr(gap);
    }
    return raw.substr(0, l.value_at) + value + rest;
}

// The value of every setting, by "section.name"; the pad's by button name.
std::map<std::string, std::string> values_of(const HostSettings& s) {
    std::map<std::string, std::string> v;
    v["window.scale"] = scale_text(s.scale);
    v["window.fullscreen"] = s.fullscreen ? "true" : "false";
    v["sound.music_volume"] = std::to_string(s.music_volume);
    v["sound.effects_volume"] = std::to_string(s.effects_volume);
    for (int i = 0; i < kActionCount; ++i) {
        Action a = Action_At(i);
        if (Action_Info(a).on_keys) v[std::string("keys.") + Action_Info(a).name] = key_text(s.key(a));
    }
    // Every button that plays an action, and "none" for a button that played one by default:
    // read back, the file gives the same controller.
    HostSettings defaults = Default_Settings();
    for (PadId b = 0; b < kPadButtonCount; ++b) {
        std::optional<Action> a = Action_Of_Button(s, b);
        if (a) v["pad." + lower(Button_Name(b))] = Action_Info(*a).name;
        else if (Action_Of_Button(defaults, b)) v["pad." + lower(Button_Name(b))] = "none";
    }
    return v;
}

// The names of each section in the order a new file lists them.
std::vector<std::string> names_in(const std::string& section, const std::map<std::string, std::string>& values) {
    std::vector<std::string> out;
    if (section == "keys") {
        for (int i = 0; i < kActionCount; ++i)
            if (Action_Info(Action_At(i)).on_keys) out.push_back(Action_Info(Action_At(i)).name);
    } else if (section == "pad") {
        for (int i = 0; i < kActionCount; ++i) {  // in the order of the actions, then the unused ones
            PadId b = Default_Settings().button(Action_At(i));
            if (b != kNoButton) out.push_back(Button_Name(b));
        }
        for (PadId b = 0; b < kPadButtonCount; ++b) out.push_back(Button_Name(b));
    } else if (section == "window") {
        out = {"scale", "fullscreen"};
    } else if (section == "sound") {
        out = {"music_volume", "effects_volume"};
    }
    std::vector<std::string> unique;
    std::set<std::string> seen;
    for (const std::string& n : out)
        if (values.count(section + "." + lower(n)) && seen.insert(n).second) unique.push_back(n);
    return unique;
}

}  // namespace

HostSettings Parse_Settings(const std::string& text, std::vector<SettingsProblem>& problems) {
    std::vector<SettingsProblem> found;
    HostSettings s = Reader(found).read(text);
    std::stable_sort(found.begin(), found.end(), [](const SettingsProblem& a, const SettingsProblem& b) { return a.line < b.line; });
    problems.insert(problems.end(), found.begin(), found.end());
    return s;
}

std::string Write_Settings(const std::string& old_text, const HostSettings& s) {
    std::string base = trim(old_text).empty() ? kTemplate : old_text;
    std::string eol = base.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::map<std::string, std::string> values = values_of(s);
    std::vector<std::string> lines = split_lines(base);

    std::vector<std::string> out;
    std::set<std::string> written;                 // "section.name" already in the text
    std::map<std::string, size_t> section_end;     // where each known section's lines end in `out`
    std::string section;
    auto close_section = [&] { if (!section.empty()) section_end[section] = out.size(); };
    for (const std::string& raw : lines) {
        Line l = read_line(raw);
        if (l.kind == Line::Section) {
            close_section();
            section = lower(l.name);
            out.push_back(raw);
            continue;
        }
        if (l.kind == Line::Entry && !section.empty()) {
            std::string name = lower(l.name);
            if (section == "pad")
                if (std::optional<PadId> b = Button_Named(l.name)) name = lower(Button_Name(*b));
            std::string key = section + "." + name;
            if (auto v = values.find(key); v != values.end()) {
                if (!written.insert(key).second) continue;  // a repeated line had no effect: dropped
                out.push_back(with_value(raw, l, v->second));
                continue;
            }
            if (section == "pad" && Button_Named(l.name)) {
                // A button with nothing to say: an unused button the player listed.
                if (!written.insert(key).second) continue;
                out.push_back(with_value(raw, l, "none"));
                continue;
            }
        }
        // A malformed line that names a known setting is replaced by the setting's value.
        if (l.kind == Line::Bad && !section.empty()) {
            size_t eq = raw.find('=');
            std::string name = eq == std::string::npos ? "" : lower(trim(raw.substr(0, eq)));
            std::string key = section + "." + name;
            if (values.count(key) && written.insert(key).second) {
                out.push_back(raw.substr(0, eq) + "= " + values[key]);
                continue;
            }
        }
        out.push_back(raw);
    }
    close_section();

    // What the text lacks goes to the end of its section, or into a new one at the end.
    for (const char* sec : kSections) {
        std::vector<std::string> missing;
        for (const std::string& name : names_in(sec, values))
            if (!written.count(std::string(sec) + "." + lower(name)))
                missing.push_back(name + " = " + values[std::string(sec) + "." + lower(name)]);
        if (missing.empty()) continue;
        auto end = section_end.find(sec);
        if (end == section_end.end()) {
            if (!out.empty() && !trim(out.back()).empty()) out.push_back("");
            out.push_back(std::string("[") + sec + "]");
            out.insert(out.end(), missing.begin(), missing.end());
            continue;
        }
        size_t at = end->second;
        while (at > 0 && trim(out[at - 1]).empty()) --at;  // before the blank lines that end it
        out.insert(out.begin() + long(at), missing.begin(), missing.end());
        for (auto& [other, pos] : section_end)
            if (pos >= at && other != sec) pos += missing.size();
        end->second += missing.size();
    }
    std::string text;
    for (const std::string& l : out) text += l + eol;
    return text;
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

HostSettings Load_Settings_File(const std::string& path, std::string& text, std::vector<std::string>& messages) {
    text.clear();
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return Default_Settings();
    std::optional<std::string> bytes = std::filesystem::is_directory(path, error) ? std::nullopt : Read_File(path);
    if (!bytes) {
        messages.push_back(path + ": cannot be read; the default settings are used");
        return Default_Settings();
    }
    text = *bytes;
    std::vector<SettingsProblem> problems;
    HostSettings s = Parse_Settings(text, problems);
    for (const SettingsProblem& p : problems) messages.push_back(path + ":" + std::to_string(p.line) + ": " + p.text);
    return s;
}

bool Save_Settings_File(const std::string& path, const std::string& text, std::string& error) {
    std::filesystem::path file(path);
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) { error = "cannot make the folder " + file.parent_path().string() + ": " + ec.message(); return false; }
    std::string temp = path + ".new";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) { error = "cannot write " + temp + ": " + std::strerror(errno); return false; }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace platform
