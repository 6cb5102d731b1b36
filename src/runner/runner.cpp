#include "runner/runner.h"

#include <cstdio>
#include <deque>
#include <iostream>
#include <map>
#include <stdexcept>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/forms/events.h"
#include "platform/files.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/pad.h"
#include "platform/png.h"
#include "runner/runner_paths.h"

using platform::InputEvent;

namespace {

// "Shift+Tab" is Tab with a Shift key held; the key's own name is what follows "Shift+".
std::string Key_Without_Shift(const std::string& name) {
    const std::string prefix = "Shift+";
    return name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : name;
}

// ------------------------------------------------------------ parsing

bool is_int(const std::string& s) {
    size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    if (i >= s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Reads a double-quoted text starting at s[pos] (the quote); returns false when unterminated.
bool read_quoted(const std::string& s, size_t& pos, std::string& out) {
    out.clear();
    for (++pos; pos < s.size(); ++pos) {
        char c = s[pos];
        if (c == '"') { ++pos; return true; }
        if (c == '\\' && pos + 1 < s.size()) {
            char n = s[++pos];
            switch (n) {
            case '\\': out += '\\'; break;
            case '"': out += '"'; break;
            case 'r': out += '\r'; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            default: return false;
            }
            continue;
        }
        out += c;
    }
    return false;
}

std::string next_word(const std::string& s, size_t& pos) {
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
    size_t start = pos;
    int depth = 0;  // keep "Pixel(3, 4)" together
    while (pos < s.size() && (depth > 0 || (s[pos] != ' ' && s[pos] != '\t'))) {
        if (s[pos] == '(') ++depth;
        if (s[pos] == ')') --depth;
        ++pos;
    }
    return s.substr(start, pos - start);
}

std::string rest_of(const std::string& s, size_t pos) {
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
    return s.substr(pos);
}

// A VALUE: an integer or a double-quoted text; `quoted` tells which.
bool read_value(const std::string& s, size_t& pos, std::string& out, bool& quoted) {
    while (pos < s.size() && s[pos] == ' ') ++pos;
    if (pos < s.size() && s[pos] == '"') { quoted = true; return read_quoted(s, pos, out); }
    quoted = false;
    out = next_word(s, pos);
    return is_int(out);
}

const char* const kOps[] = {"==", "!=", "<=", ">=", "<", ">", "contains"};

bool parse_condition(const std::string& s, size_t& pos, ScriptLine& line, std::string& error) {
    std::string path = next_word(s, pos), op = next_word(s, pos), value;
    bool quoted = false;
    bool known_op = false;
    for (const char* o : kOps) known_op |= op == o;
    if (path.empty() || !known_op) { error = "expected PATH OP VALUE"; return false; }
    if (!read_value(s, pos, value, quoted)) { error = "the value must be an integer or a quoted text"; return false; }
    line.words = {path, op, value, quoted ? "text" : "int"};
    return true;
}

bool parse_line(const std::string& raw, ScriptLine& line, std::string& error) {
    std::string s = raw;
    if (!s.empty() && s.back() == '\r') s.pop_back();
    size_t pos = 0;
    line.verb = next_word(s, pos);
    const std::string& v = line.verb;
    auto number = [&](int64_t& out) {
        std::string w = next_word(s, pos);
        if (!is_int(w) || std::stoll(w) < 0) return false;
        out = std::stoll(w);
        return true;
    };
    if (v == "wait") {
        if (!number(line.ms)) { error = "wait needs a number of milliseconds"; return false; }
    } else if (v == "press" || v == "down" || v == "up") {
        std::string key = next_word(s, pos);
        if (!Key_Code_Of(Key_Without_Shift(key))) { error = "unknown key '" + key + "'"; return false; }
        line.words = {key};
        line.ms = 60;
        if (v == "press" && !rest_of(s, pos).empty() && !number(line.ms)) { error = "press KEY [MS]"; return false; }
    } else if (v == "pad" || v == "paddown" || v == "padup") {
        std::string button = next_word(s, pos);
        if (!platform::Pad_Button_Named(button)) { error = "unknown controller button '" + button + "'"; return false; }
        line.words = {button};
        line.ms = 60;
        if (v == "pad" && !rest_of(s, pos).empty() && !number(line.ms)) { error = "pad BUTTON [MS]"; return false; }
    } else if (v == "click") {
        std::string name = next_word(s, pos);
        if (name.empty()) { error = "click needs a control name"; return false; }
        line.words = {name};
    } else if (v == "clickat") {
        std::string x = next_word(s, pos), y = next_word(s, pos), which = next_word(s, pos);
        if (!is_int(x) || !is_int(y) || !(which.empty() || which == "right")) { error = "clickat X Y [right]"; return false; }
        line.words = {x, y, which.empty() ? "left" : which};
    } else if (v == "wheel") {
        std::string name = next_word(s, pos), notches = next_word(s, pos);
        if (name.empty() || !is_int(notches)) { error = "wheel NAME NOTCHES"; return false; }
        line.words = {name, notches};
    } else if (v == "type") {
        std::string name = next_word(s, pos), text = rest_of(s, pos);
        if (name.empty()) { error = "type NAME TEXT"; return false; }
        if (!text.empty() && text[0] == '"') {
            size_t q = 0;
            std::string unquoted;
            if (!read_quoted(text, q, unquoted) || !rest_of(text, q).empty()) { error = "unterminated text"; return false; }
            text = unquoted;
        }
        line.words = {name, text};
    } else if (v == "until" || v == "expect") {
        if (!parse_condition(s, pos, line, error)) return false;
        line.ms = 600000;
        if (v == "until") {
            std::string t = next_word(s, pos);
            if (t == "timeout") {
                if (!number(line.ms)) { error = "timeout needs a number"; return false; }
            } else if (!t.empty()) {
                error = "unexpected '" + t + "'";
                return false;
            }
        }
    } else if (v == "set") {
        std::string path = next_word(s, pos), value;
        bool quoted = false;
        if (path.empty() || !read_value(s, pos, value, quoted)) { error = "set PATH VALUE"; return false; }
        line.words = {path, value, quoted ? "text" : "int"};
    } else if (v == "call") {
        std::string proc = next_word(s, pos);
        if (proc.empty()) { error = "call needs a procedure"; return false; }
        line.words = {proc};
        while (pos < s.size()) {
            while (pos < s.size() && s[pos] == ' ') ++pos;
            if (pos >= s.size()) break;
            std::string arg;
            if (s[pos] == '"') {
                if (!read_quoted(s, pos, arg)) { error = "unterminated text"; return false; }
            } else {
                arg = next_word(s, pos);
            }
            line.words.push_back(arg);
        }
    } else if (v == "dump") {
        while (true) {
            std::string p = next_word(s, pos);
            if (p.empty()) break;
            line.words.push_back(p);
        }
    } else if (v == "shot") {
        std::string file = rest_of(s, pos);
        if (file.empty()) { error = "shot needs a file name"; return false; }
        line.words = {file};
    } else {
        error = "unknown command '" + v + "'";
        return false;
    }
    if (v != "call" && v != "dump" && v != "type" && v != "shot" && !rest_of(s, pos).empty()) {
        error = "unexpected text '" + rest_of(s, pos) + "'";
        return false;
    }
    return true;
}

// ------------------------------------------------------------ running

struct RunnerExit { int code; };  // unwinds out of any handler to end the run

StateValue value_of(const std::string& text, const std::string& type) {
    if (type == "int") return StateValue(int64_t(std::stoll(text)));
    return StateValue(text);
}

class Runner {
public:
    explicit Runner(const std::vector<ScriptLine>& lines) : lines_(lines) {}

    // Runs as many lines as can run now.  Called before every turn of the event pump.  The
    // script keeps the host's time: it goes on while the game is held (its settings open).
    void step() {
        if (busy_) return answer_during_call();
        fire_pending_ups();
        while (pc_ < lines_.size()) {
            if (!run_line(lines_[pc_])) return;
            wait_until_.reset();
            until_deadline_.reset();
            ++pc_;
            if (yield_) { yield_ = false; return; }
        }
        throw RunnerExit{0};
    }

    std::optional<uint32_t> next_due() const {
        if (busy_) return std::nullopt;
        std::optional<uint32_t> due;
        uint32_t now = platform::Host_Tick();
        auto consider = [&](uint32_t t) {
            if (!due || platform::Tick_Diff(t, now) < platform::Tick_Diff(*due, now)) due = t;
        };
        for (auto& up : pending_ups_) consider(up.due);
        if (wait_until_) consider(*wait_until_);
        else if (until_deadline_) consider(*until_deadline_ + 1);
        else consider(now);
        return due;
    }

    // After the program has ended: the remaining lines run against its final state.
    void run_after_end() {
        ended_ = true;
        busy_ = false;
        pending_ups_.clear();
        while (pc_ < lines_.size()) {
            const ScriptLine& l = lines_[pc_];
            if (l.verb == "until") {
                if (!check(l)) fail(l, "the program has ended, so the condition cannot become true");
            } else if (l.verb == "wait") {
                if (auto* h = platform::Headless()) h->sleep_until(platform::Host_Tick() + uint32_t(l.ms));
            } else if (l.verb == "press" || l.verb == "down" || l.verb == "up" || l.verb == "click" ||
                       l.verb == "type" || l.verb == "pad" || l.verb == "paddown" || l.verb == "padup" ||
                       l.verb == "wheel" || l.verb == "clickat") {
                // Input to a program that has ended goes nowhere.
            } else {
                run_line(l);
            }
            ++pc_;
        }
        throw RunnerExit{0};
    }

private:
    bool run_line(const ScriptLine& l) {
        const std::string& v = l.verb;
        uint32_t now = platform::Host_Tick();
        if (v == "wait") {
            if (!wait_until_) wait_until_ = now + uint32_t(l.ms);
            return platform::Tick_Diff(now, *wait_until_) >= 0;
        }
        if (v == "press" || v == "down" || v == "up") {
            int key = Key_Code_Of(Key_Without_Shift(l.words[0]));
            int shift = Key_Without_Shift(l.words[0]) != l.words[0] ? platform::kShiftMask : 0;
            if (v != "up") inject(InputEvent::Type::KeyDown, key, shift);
            if (v == "up") inject(InputEvent::Type::KeyUp, key, shift);
            if (v == "press") pending_ups_.push_back({now + uint32_t(l.ms), false, key, shift});
            yield_ = true;
            return true;
        }
        if (v == "pad" || v == "paddown" || v == "padup") {
            platform::PadButton b = *platform::Pad_Button_Named(l.words[0]);
            // A button still held by the last `pad` is let go first, as a thumb lifts before it
            // presses again: two `pad A` lines are two presses.
            for (auto it = pending_ups_.begin(); it != pending_ups_.end();) {
                if (it->pad && it->code == int(b)) {
                    platform::Headless()->pad(b, false);
                    it = pending_ups_.erase(it);
                } else {
                    ++it;
                }
            }
            platform::Headless()->pad(b, v != "padup");
            if (v == "pad") pending_ups_.push_back({now + uint32_t(l.ms), true, int(b), 0});
            yield_ = true;
            return true;
        }
        if (v == "click") return click(l);
        if (v == "clickat") {
            // A mouse click at a place of the window picture, as a player's mouse would press and
            // let go there.
            for (auto type : {InputEvent::Type::MouseDown, InputEvent::Type::MouseUp}) {
                InputEvent e;
                e.type = type;
                e.x = std::stoi(l.words[0]);
                e.y = std::stoi(l.words[1]);
                e.button = l.words[2] == "right" ? 3 : 1;
                platform::Headless()->inject(e);
            }
            yield_ = true;
            return true;
        }
        if (v == "wheel") {
            platform::Form* form = platform::Main_Form();
            platform::Control* c = form ? form->Find(l.words[0]) : nullptr;
            if (!c) fail(l, "no control named " + l.words[0]);
            InputEvent e;  // the pointer over the control's middle, the wheel turned
            e.type = InputEvent::Type::Wheel;
            e.x = c->Screen_X() + c->Width / 2;
            e.y = c->Screen_Y() + c->Height / 2;
            e.wheel = int(std::stol(l.words[1]));
            platform::Headless()->inject(e);
            yield_ = true;
            return true;
        }
        if (v == "type") {
            platform::Form* form = platform::Main_Form();
            platform::Control* c = form ? form->Find(l.words[0]) : nullptr;
            if (!c || c->kind != platform::Kind::TextBox) fail(l, "no text box named " + l.words[0]);
            platform::Type_Text(*c, l.words[1]);
            return true;
        }
        if (v == "until") {
            if (!until_deadline_) until_deadline_ = now + uint32_t(l.ms);
            if (check(l)) return true;
            if (platform::Tick_Diff(now, *until_deadline_) >= 0) fail(l, "timed out after " + std::to_string(l.ms) + " ms");
            return false;
        }
        if (v == "expect") {
            if (!check(l)) fail(l, "");
            return true;
        }
        if (v == "set") {
            std::string error;
            if (!Write_Path(l.words[0], value_of(l.words[1], l.words[2]), error)) fail(l, error);
            return true;
        }
        if (v == "call") return call(l);
        if (v == "dump") { dump(l); return true; }
        if (v == "shot") {
            if (!platform::Save_Png(platform::Window_Picture(), l.words[0])) fail(l, "cannot write " + l.words[0]);
            return true;
        }
        return true;
    }

    bool click(const ScriptLine& l) {
        const std::string& name = l.words[0];
        if (name == "MsgBox.OK" || name == "MsgBox.Yes" || name == "MsgBox.No") {
            if (!platform::Msg_Open()) fail(l, "no message box is open");
            platform::Msg_Answer(name == "MsgBox.OK" ? platform::Msg_Ok : name == "MsgBox.Yes" ? platform::Msg_Yes : platform::Msg_No);
            yield_ = true;
            return true;
        }
        if (!platform::Main_Form() || !Resolve_Click_Target(name)) fail(l, "no control named " + name);
        InputEvent e;
        e.type = InputEvent::Type::ClickNamed;
        e.text = Resolve_Click_Target(name)->Name;
        platform::Headless()->inject(e);
        yield_ = true;
        return true;
    }

    // While a `call` runs, the lines right after it that answer a message box (`click MsgBox.*`,
    // `expect MsgBox.*`) run as soon as a box is open; a call that never returns fails.
    void answer_during_call() {
        const ScriptLine& call_line = lines_[pc_];
        if (platform::Tick_Diff(platform::Host_Tick(), call_start_) > kCallLimitMs)
            fail(call_line, "the procedure did not return within " + std::to_string(kCallLimitMs) + " virtual ms");
        if (!platform::Msg_Open() || call_ahead_ >= lines_.size()) return;
        const ScriptLine& next = lines_[call_ahead_];
        bool answers = next.verb == "click" && next.words[0].rfind("MsgBox.", 0) == 0;
        bool checks = next.verb == "expect" && next.words[0].rfind("MsgBox.", 0) == 0;
        if (!answers && !checks) return;
        ++call_ahead_;
        if (checks) {
            if (!check(next)) fail(next, "");
        } else {
            click(next);
        }
    }

    bool call(const ScriptLine& l) {
        const Proc* proc = Find_Proc(l.words[0]);
        if (!proc) fail(l, "unknown procedure " + l.words[0]);
        ProcArgs args(l.words.begin() + 1, l.words.end());
        call_ahead_ = pc_ + 1;
        call_start_ = platform::Host_Tick();
        busy_ = true;
        StateValue result;
        try {
            result = (*proc)(args);
        } catch (const platform::Program_End&) {
            busy_ = false;
            std::cout << "{\"call\":\"" << l.words[0] << "\",\"result\":null,\"ended\":true}" << std::endl;
            pc_ = call_ahead_;  // the call is done: the program ended inside it
            throw;
        } catch (const RunnerExit&) {
            busy_ = false;
            throw;
        } catch (const std::exception& e) {
            busy_ = false;
            fail(l, e.what());
        }
        busy_ = false;
        std::cout << "{\"call\":\"" << l.words[0] << "\",\"result\":" << Json_Value(result) << "}" << std::endl;
        pc_ = call_ahead_ - 1;  // skip the answers already given during the call
        return true;
    }

    void dump(const ScriptLine& l) {
        std::string out = "{\"tick\":" + std::to_string(platform::Tick());
        std::vector<std::string> paths = l.words;
        if (paths.empty()) paths = Scalar_Paths();
        for (const std::string& p : paths) {
            StateValue v;
            std::string error;
            out += ",\"" + Json_Escape(p) + "\":" + (Read_Path(p, v, error) ? Json_Value(v) : "null");
        }
        std::cout << out << "}" << std::endl;
    }

    bool check(const ScriptLine& l) {
        bool result = false;
        std::string actual, error;
        if (!Eval_Condition(l.words[0], l.words[1], value_of(l.words[2], l.words[3]), result, actual, error))
            fail(l, error);
        last_actual_ = actual;
        return result;
    }

    [[noreturn]] void fail(const ScriptLine& l, const std::string& why) {
        std::string cond = l.verb;
        for (const std::string& w : l.words) cond += " " + w;
        if (l.verb == "until" || l.verb == "expect")
            cond = l.verb + " " + l.words[0] + " " + l.words[1] + " " +
                   (l.words[3] == "text" ? "\"" + l.words[2] + "\"" : l.words[2]);
        std::cerr << "script line " << l.number << ": " << cond << " failed";
        if (l.verb == "until" || l.verb == "expect") std::cerr << " (actual value: " << last_actual_ << ")";
        if (!why.empty()) std::cerr << ": " << why;
        std::cerr << std::endl;
        throw RunnerExit{1};
    }

    void inject(InputEvent::Type type, int key, int shift = 0) {
        InputEvent e;
        e.type = type;
        e.key = key;
        e.shift = shift;
        platform::Headless()->inject(e);
    }

    void fire_pending_ups() {
        uint32_t now = platform::Host_Tick();
        for (auto it = pending_ups_.begin(); it != pending_ups_.end();) {
            if (platform::Tick_Diff(now, it->due) >= 0) {
                if (it->pad) platform::Headless()->pad(platform::PadButton(it->code), false);
                else inject(InputEvent::Type::KeyUp, it->code, it->shift);
                it = pending_ups_.erase(it);
            } else {
                ++it;
            }
        }
    }

    static constexpr int32_t kCallLimitMs = 600000;
    const std::vector<ScriptLine>& lines_;
    size_t pc_ = 0;
    size_t call_ahead_ = 0;    // the next line that may answer a box during a call
    uint32_t call_start_ = 0;
    bool busy_ = false;   // a `call` runs: no further line until it returns
    bool yield_ = false;  // let the input just sent be handled before the next line
    bool ended_ = false;
    std::optional<uint32_t> wait_until_;
    std::optional<uint32_t> until_deadline_;
    struct PendingUp {
        uint32_t due;
        bool pad;     // a controller button (code: its PadButton), else a key (code: key code)
        int code;
        int shift;
    };
    std::deque<PendingUp> pending_ups_;  // the releases that `press` and `pad` have due
    std::string last_actual_;
};

}  // namespace

bool Parse_Script(const std::string& text, std::vector<ScriptLine>& lines, std::string& error) {
    size_t pos = 0;
    int number = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        size_t first = raw.find_first_not_of(" \t\r");
        if (first == std::string::npos || raw[first] == '#') {
            if (end == text.size()) break;
            continue;
        }
        ScriptLine line;
        line.number = number;
        std::string why;
        if (!parse_line(raw.substr(first), line, why)) {
            error = "script line " + std::to_string(number) + ": " + why + ": " + raw;
            return false;
        }
        lines.push_back(line);
        if (end == text.size()) break;
    }
    return true;
}

bool Load_Script_File(const std::string& file, const std::string& program, std::vector<ScriptLine>& lines) {
    auto text = platform::Read_File(file);
    if (!text) {
        std::cerr << program << ": cannot read the script " << file << "\n";
        return false;
    }
    std::string error;
    if (!Parse_Script(*text, lines, error)) {
        std::cerr << program << ": " << file << ": " << error << "\n";
        return false;
    }
    return true;
}

int Run_Script(const std::vector<ScriptLine>& lines, void (*load)(), void (*unload)()) {
    Runner runner(lines);
    platform::Set_Turn_Hook([&] { runner.step(); }, [&] { return runner.next_due(); });
    int code = 0;
    try {
        try {
            load();
            for (;;) platform::Do_Events_Until(platform::Tick() + 0x40000000u);
        } catch (const RunnerExit& done) {
            if (done.code != 0 || platform::Program_Ended()) throw;
            unload();  // the script has run to its end: close as if the window were closed
        }
    } catch (const RunnerExit& done) {
        code = done.code;
    } catch (const platform::Program_End&) {
        platform::Msg_Close_All();
        try {
            runner.run_after_end();
        } catch (const RunnerExit& done) {
            code = done.code;
        }
    }
    platform::Set_Turn_Hook(nullptr, nullptr);
    return code;
}
