/*
 * Turns the textual names a script uses into live values of the running program, for reading,
 * writing and comparing. A read tries the platform's own names first, then the timers, the state
 * registry and last the controls of the main window; a write follows a similar but shorter chain.
 * Each helper answers false when a name is not its own, so the next one can try. Comparisons go
 * through the same read and hand back the value found as JSON text. A std::exception thrown by a
 * registry getter or setter becomes a message in `error`.
 */
#include "runner/runner_paths.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/clock.h"
#include "platform/forms/events.h"
#include "platform/forms/msgbox.h"
#include "platform/text.h"
#include "runner/runner.h"

using platform::Control;

namespace {

constexpr int64_t kOutsideAnyPicture = 1 << 20;  // a coordinate past every window picture

// Controls are looked up in the window of this run (the game's Form1 or the tool's Form2).
Control* find_control(const std::string& name) {
    // The window answers to its own name too, so its size is read and written like a control's.
    // Without a window the answer is null.
    platform::Form* form = platform::Main_Form();
    if (!form) return nullptr;
    return name == form->Name ? form : form->Find(name);
}

// `v` is set only when the name is known, so a false answer leaves it untouched for the next
// reader.
bool read_special(const std::string& path, StateValue& v) {
    if (path == "Tick") {
        v = int64_t(platform::Tick());
        return true;
    }
    if (path == "Program.Ended") {
        // True is 1 here, while the timer and control flags below read as -1; a check has to
        // compare with the right one.
        v = int64_t(platform::Program_Ended() ? 1 : 0);
        return true;
    }
    if (path == "MsgBox.Text") {
        v = platform::Msg_Text();
        return true;
    }
    if (path == "MsgBox.Last") {
        v = int64_t(platform::Msg_Last());
        return true;
    }
    if (path == "MsgBox.Focus") {
        v = int64_t(platform::Msg_Focus());
        return true;
    }
    if (path == "MsgBox.Count") {
        v = int64_t(platform::Msg_Count());
        return true;
    }
    if (path == "Texts.Drawn" || path == "Texts.Cut") {  // one a line, since `set Texts.Watch 1`
        std::string joined;
        // Each text ends in a newline, the last one too: A and B give "A\nB\n", and no texts give
        // an empty value.
        for (const std::string& t : path == "Texts.Drawn" ? platform::Drawn_Texts() : platform::Cut_Texts())
            joined += t + "\n";
        v = joined;
        return true;
    }
    std::string pattern;
    Indexes ix;
    if (path.rfind("Pixel(", 0) == 0 && Split_Path(path, pattern, ix) && pattern == "Pixel(#,#)") {
        // Outside the picture (whatever the numbers) reads as -1.
        auto coordinate = [](int64_t c) { return int(std::clamp<int64_t>(c, -1, kOutsideAnyPicture)); };
        // The clamp comes before the narrowing to int: 4294967299 would otherwise wrap to 3 and
        // read a real column, but here it becomes 1048576.
        v = platform::Window_Picture().pixel(coordinate(ix[0]), coordinate(ix[1]));
        return true;
    }
    return false;
}

// A timer's own values: "Timer3.Enabled", "Timer3.Ticks", "Timer3.Due", "Timer3.DroppedMs".
bool read_timer(const std::string& path, StateValue& v) {
    using platform::Timer;
    // The loop below has no code per field, so a new row is all a new readable timer value needs.
    static const std::pair<std::string, int64_t (*)(const Timer&)> kFields[] = {
        {".Enabled", [](const Timer& t) { return int64_t(t.Enabled() ? -1 : 0); }},
        {".Ticks", [](const Timer& t) { return int64_t(t.Ticks()); }},
        {".Due", [](const Timer& t) { return int64_t(t.Due()); }},
        {".DroppedMs", [](const Timer& t) { return int64_t(t.Dropped_Ms()); }},
    };
    for (const auto& [suffix, field] : kFields) {
        // Something must be left before the suffix: "Timer3.Ticks" has 12 characters and ".Ticks"
        // 6, which leaves the 6 of Timer3.
        if (path.size() <= suffix.size() || path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        // A control can end in the same suffix, as "Command9(0).Enabled" does; when no timer has
        // the name, the path goes on to the later readers.
        if (const Timer* t = platform::Find_Timer(path.substr(0, path.size() - suffix.size()))) {
            v = field(*t);
            return true;
        }
    }
    return false;
}

// Splits at the last dot: "Command9(0).Caption" gives the control Command9(0) and the property
// Caption. After a false answer `c` is null or was never set.
bool control_property(const std::string& path, Control*& c, std::string& prop) {
    size_t dot = path.rfind('.');
    if (dot == std::string::npos) return false;
    c = find_control(path.substr(0, dot));
    prop = path.substr(dot + 1);
    return c != nullptr;
}

// Flags read as -1 for true, as in Visual Basic, so a check is written `== -1`. An unknown
// property leaves `v` alone.
bool read_control(Control& c, const std::string& prop, StateValue& v) {
    if (prop == "Caption") v = c.Caption;
    else if (prop == "Text") v = c.Text;
    else if (prop == "Visible") v = int64_t(c.Visible ? -1 : 0);
    else if (prop == "Enabled") v = int64_t(c.Enabled ? -1 : 0);
    else if (prop == "Left") v = int64_t(c.Left);
    else if (prop == "Top") v = int64_t(c.Top);
    else if (prop == "Width") v = int64_t(c.Width);
    else if (prop == "Height") v = int64_t(c.Height);
    else if (prop == "Value") v = int64_t(c.Value);
    else if (prop == "BackColor") v = int64_t(c.BackColor);
    else if (prop == "ForeColor") v = int64_t(c.ForeColor);
    else if (prop == "HasFocus") v = int64_t(c.Has_Focus() ? -1 : 0);
    else if (prop == "ListIndex") v = int64_t(c.ListIndex);
    else if (prop == "ListCount") v = int64_t(c.Items.size());
    else if (prop == "TopIndex") v = int64_t(c.TopIndex);
    else if (prop == "Guarded") v = int64_t(platform::Press_Guarded(c) ? -1 : 0);
    else return false;
    return true;
}

// A text is refused even when it holds digits; Write_Path catches the throw and turns it into its
// message.
int64_t as_int(const StateValue& v) {
    if (auto* i = std::get_if<int64_t>(&v)) return *i;
    throw std::invalid_argument("a number is expected");
}

// Takes fewer properties than read_control: HasFocus, ListIndex, ListCount, TopIndex and Guarded
// have no branch here. For a flag, any number but 0 means true. A number given for Caption or Text
// makes std::get throw, which Write_Path reports.
bool write_control(Control& c, const std::string& prop, const StateValue& v) {
    if (prop == "Caption") c.Caption = std::get<std::string>(v);
    else if (prop == "Text") c.Text = std::get<std::string>(v);
    else if (prop == "Visible") c.Visible = as_int(v) != 0;
    else if (prop == "Enabled") c.Enabled = as_int(v) != 0;
    else if (prop == "Left") c.Left = int(as_int(v));
    else if (prop == "Top") c.Top = int(as_int(v));
    else if (prop == "Width" || prop == "Height") {
        // Resize wants both sides, so the one not named keeps its present size. A text value
        // throws here, before anything has changed.
        int w = prop == "Width" ? int(as_int(v)) : c.Width, h = prop == "Height" ? int(as_int(v)) : c.Height;
        c.Resize(w, h);
        platform::Form* form = platform::Main_Form();
        if (&c == form && form->on_resize) form->on_resize();  // the window resized: it snaps back
    } else if (prop == "Value") c.Value = int(as_int(v));
    else if (prop == "BackColor") c.BackColor = platform::Colour(as_int(v));
    else if (prop == "ForeColor") c.ForeColor = platform::Colour(as_int(v));
    else return false;
    return true;
}

}  // namespace

std::string Json_Escape(const std::string& s) {
    std::string out;
    // Read as unsigned because a UTF-8 byte such as 0xC3 would be negative in a signed char and
    // take the c < 0x20 branch; as it is, such bytes pass through unchanged.
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += char(c);
            }
        }
    }
    return out;
}

// The quotes keep the type visible: the number 5 gives 5, the text 5 gives "5".
std::string Json_Value(const StateValue& v) {
    if (auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    return "\"" + Json_Escape(std::get<std::string>(v)) + "\"";
}

std::vector<std::string> Scalar_Paths() {
    std::vector<std::string> out;
    for (auto& [pattern, _] : All_State())
        if (pattern.find('#') == std::string::npos) out.push_back(pattern);
    return out;
}

// The whole name is tried first, so a control that has an index in its own name wins over the list
// box reading.
Control* Resolve_Click_Target(const std::string& name) {
    if (Control* c = find_control(name)) return c;
    // "List1(3)": entry 3 of a list box.
    size_t open = name.rfind('(');
    if (open == std::string::npos || name.back() != ')') return nullptr;
    Control* list = find_control(name.substr(0, open));
    if (!list || list->kind != platform::Kind::ListBox) return nullptr;
    std::string pattern;
    Indexes ix;
    // Only the part from the parenthesis is parsed: "List1(3)" leaves "(3)", which must hold
    // exactly one index.
    if (!Split_Path(name.substr(open), pattern, ix) || ix.size() != 1) return nullptr;
    // Compared in 64 bits, before the cast to int; with 4 entries, 0 to 3 pass. The selection
    // moves only after this last check, so a refused name changes nothing.
    if (ix[0] < 0 || ix[0] >= int64_t(list->Items.size())) return nullptr;
    list->ListIndex = int(ix[0]);
    return list;
}

bool Read_Path(const std::string& path, StateValue& value, std::string& error) {
    if (read_special(path, value)) return true;
    if (read_timer(path, value)) return true;
    std::string pattern;
    Indexes ix;
    if (Split_Path(path, pattern, ix))
        if (const StateEntry* e = Find_State(pattern)) {
            try {
                value = e->get(ix);
                return true;
            } catch (const std::exception& ex) {
                // The registry knows this path, so its failure is final: the controls are not
                // tried.
                error = path + ": " + ex.what();
                return false;
            }
        }
    Control* c;
    std::string prop;
    // The order matters: `c` may be dereferenced only once control_property has answered true.
    if (control_property(path, c, prop) && read_control(*c, prop, value)) return true;
    error = "unknown state path " + path;
    return false;
}

bool Write_Path(const std::string& path, const StateValue& value, std::string& error) {
    try {
        if (path == "Texts.Watch") {  // the texts drawn are gathered from now on, afresh
            if (as_int(value) != 1) throw std::invalid_argument("only 1 (watch afresh) is taken");
            platform::Watch_Drawn_Texts();
            return true;
        }
        // 8 is the length of ".Enabled" and must change with it. Without a timer of that name the
        // path goes on, so a control's Enabled can still be written.
        if (path.size() > 8 && path.compare(path.size() - 8, 8, ".Enabled") == 0)
            if (platform::Timer* t = platform::Find_Timer(path.substr(0, path.size() - 8))) {
                t->Set_Enabled(as_int(value) != 0);
                return true;
            }
        std::string pattern;
        Indexes ix;
        if (Split_Path(path, pattern, ix))
            if (const StateEntry* e = Find_State(pattern)) {
                // An entry without a setter ends the search here with its own message.
                if (!e->set) {
                    error = path + " is read-only";
                    return false;
                }
                e->set(ix, value);
                return true;
            }
        Control* c;
        std::string prop;
        if (control_property(path, c, prop) && write_control(*c, prop, value)) return true;
    } catch (const std::exception& ex) {
        // Collects the throws of as_int, std::get and the registry setters alike.
        error = path + ": " + ex.what();
        return false;
    }
    error = "unknown or read-only state path " + path;
    return false;
}

// The return value tells whether the comparison could be made, `result` how it came out. When the
// path cannot be read, `result` and `actual` keep their old contents.
bool Eval_Condition(const std::string& path, script::Op op, const StateValue& expected, bool& result,
                    std::string& actual, std::string& error) {
    using script::Op;
    StateValue v;
    if (!Read_Path(path, v, error)) return false;
    actual = Json_Value(v);
    const int64_t* ai = std::get_if<int64_t>(&v);
    const int64_t* ei = std::get_if<int64_t>(&expected);
    // Both sides become text here, so the number 120 contains the number 2.
    if (op == Op::Contains) {
        std::string hay = ai ? std::to_string(*ai) : std::get<std::string>(v);
        std::string needle = ei ? std::to_string(*ei) : std::get<std::string>(expected);
        result = hay.find(needle) != std::string::npos;
        return true;
    }
    // Numbers compare as numbers; anything else as text.
    int cmp;
    if (ai && ei) {
        cmp = *ai < *ei ? -1 : *ai > *ei ? 1 : 0;
    } else {
        // One text is enough to force text order: 10 against the text "9" counts as less, since
        // '1' sorts before '9'. Two numbers would have given greater.
        std::string a = ai ? std::to_string(*ai) : std::get<std::string>(v);
        std::string b = ei ? std::to_string(*ei) : std::get<std::string>(expected);
        cmp = a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
    }
    switch (op) {
    case Op::Equal: result = cmp == 0; break;
    case Op::NotEqual: result = cmp != 0; break;
    case Op::Less: result = cmp < 0; break;
    case Op::LessEqual: result = cmp <= 0; break;
    case Op::Greater: result = cmp > 0; break;
    case Op::GreaterEqual: result = cmp >= 0; break;
    case Op::Contains: break;
    }
    return true;
}

bool Eval_Condition(const std::string& path, const std::string& op, const StateValue& expected, bool& result,
                    std::string& actual, std::string& error) {
    // The operator is checked before the path is read, so a wrong word is reported first.
    std::optional<script::Op> known = script::Op_Of(op);
    if (!known) {
        error = "unknown operator " + op;
        return false;
    }
    return Eval_Condition(path, *known, expected, result, actual, error);
}
