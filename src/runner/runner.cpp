#include "runner/runner.h"

#include <deque>
#include <iostream>
#include <optional>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/forms/events.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/pad.h"
#include "platform/png.h"
#include "runner/runner_paths.h"

using platform::InputEvent;

namespace {

struct RunnerExit {
    int code;
};  // unwinds out of any handler to end the run

class Runner {
public:
    explicit Runner(const std::vector<ScriptLine>& lines) : lines_(lines) {}

    // Runs as many lines as can run now.  The script keeps the host's time: it goes on while
    // the game's clock is held (the settings screen open).  Called before every turn of the event pump.
    void step() {
        if (busy_) return answer_during_call();
        fire_pending_ups();
        while (pc_ < lines_.size()) {
            if (!run_line(lines_[pc_])) return;
            wait_until_.reset();
            until_deadline_.reset();
            ++pc_;
            if (yield_) {
                yield_ = false;
                return;
            }
        }
        throw RunnerExit{kScriptPassed};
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
        else if (until_deadline_) consider(*until_deadline_);
        else consider(now);
        return due;
    }

    // After the program has ended: the remaining lines run against its final state.  Input
    // goes nowhere, and an `until` that does not hold already never will.
    void run_after_end() {
        busy_ = false;
        pending_ups_.clear();
        for (; pc_ < lines_.size(); ++pc_) {
            const ScriptLine& l = lines_[pc_];
            if (auto* u = std::get_if<script::Until>(&l.command)) {
                if (!check(l, u->condition)) fail(l, "the program has ended, so the condition cannot become true");
            } else if (auto* w = std::get_if<script::Wait>(&l.command)) {
                if (auto* h = platform::Headless()) h->sleep_until(platform::Host_Tick() + uint32_t(w->ms));
            } else if (!script::Is_Input(l.command) && !std::holds_alternative<script::Click>(l.command)) {
                run_line(l);
            }
        }
        throw RunnerExit{kScriptPassed};
    }

private:
    // Runs one line; false while it waits (the pump turns and the line runs again).
    bool run_line(const ScriptLine& l) {
        return std::visit([&](const auto& command) { return run(l, command); }, l.command);
    }

    bool run(const ScriptLine&, const script::Wait& w) {
        uint32_t now = platform::Host_Tick();
        if (!wait_until_) wait_until_ = now + uint32_t(w.ms);
        return platform::Tick_Diff(now, *wait_until_) >= 0;
    }

    bool run(const ScriptLine&, const script::Key& k) {
        int shift = k.shift ? platform::kShiftMask : 0;
        if (k.motion != script::Motion::Up) inject(InputEvent::Type::KeyDown, k.code, shift);
        if (k.motion == script::Motion::Up) inject(InputEvent::Type::KeyUp, k.code, shift);
        if (k.motion == script::Motion::Press)
            pending_ups_.push_back({platform::Host_Tick() + uint32_t(k.release_ms), false, k.code, shift});
        yield_ = true;
        return true;
    }

    bool run(const ScriptLine&, const script::Pad& p) {
        // A button still held by the last `pad` is let go first, as a thumb lifts before it
        // presses again: two `pad A` lines are two presses.
        for (auto it = pending_ups_.begin(); it != pending_ups_.end();) {
            if (it->pad && it->code == int(p.button)) {
                press_pad(p.button, false);
                it = pending_ups_.erase(it);
            } else {
                ++it;
            }
        }
        press_pad(p.button, p.motion != script::Motion::Up);
        if (p.motion == script::Motion::Press)
            pending_ups_.push_back({platform::Host_Tick() + uint32_t(p.release_ms), true, int(p.button), 0});
        yield_ = true;
        return true;
    }

    bool run(const ScriptLine& l, const script::Click& c) { return click(l, c); }

    bool run(const ScriptLine& l, const script::Wheel& w) {
        platform::Form* form = platform::Main_Form();
        platform::Control* c = form ? form->Find(w.control) : nullptr;
        if (!c) fail(l, "no control named " + w.control);
        InputEvent e;  // the pointer over the control's middle, the wheel turned
        e.type = InputEvent::Type::Wheel;
        e.x = c->Screen_X() + c->Width / 2;
        e.y = c->Screen_Y() + c->Height / 2;
        e.wheel = w.notches;
        platform::Headless()->inject(e);
        yield_ = true;
        return true;
    }

    bool run(const ScriptLine&, const script::ClickAt& c) {
        // The mouse pressed and let go at a place of the window picture, as a player's would:
        // for what is not a control, such as the host's settings screen.
        for (auto type : {InputEvent::Type::MouseDown, InputEvent::Type::MouseUp}) {
            InputEvent e;
            e.type = type;
            e.x = c.x;
            e.y = c.y;
            e.button = c.right ? 3 : 1;
            platform::Headless()->inject(e);
        }
        yield_ = true;
        return true;
    }

    bool run(const ScriptLine& l, const script::Type& t) {
        platform::Form* form = platform::Main_Form();
        platform::Control* box = form ? form->Find(t.box) : nullptr;
        if (!box || box->kind != platform::Kind::TextBox) fail(l, "no text box named " + t.box);
        platform::Type_Text(*box, t.text);
        return true;
    }

    bool run(const ScriptLine& l, const script::Until& u) {
        uint32_t now = platform::Host_Tick();
        if (!until_deadline_) until_deadline_ = now + uint32_t(u.timeout_ms);
        if (check(l, u.condition)) return true;
        // The condition is looked at a last time when the timeout is over.
        if (platform::Tick_Diff(now, *until_deadline_) >= 0)
            fail(l, "timed out after " + std::to_string(u.timeout_ms) + " ms");
        return false;
    }

    bool run(const ScriptLine& l, const script::Expect& e) {
        if (!check(l, e.condition)) fail(l, "");
        return true;
    }

    bool run(const ScriptLine& l, const script::Set& s) {
        std::string error;
        if (!Write_Path(s.path, s.value.State(), error)) fail(l, error);
        return true;
    }

    bool run(const ScriptLine& l, const script::Call& c) { return call(l, c); }

    bool run(const ScriptLine& l, const script::Dump& d) {
        dump(l, d);
        return true;
    }

    bool run(const ScriptLine& l, const script::Shot& s) {
        std::string why;
        if (!platform::Save_Png(platform::Window_Picture(), s.file, &why))
            fail(l, "cannot write " + s.file + ": " + why);
        return true;
    }

    bool click(const ScriptLine& l, const script::Click& c) {
        const std::string& name = c.target;
        if (name == "MsgBox.OK" || name == "MsgBox.Yes" || name == "MsgBox.No") {
            if (!platform::Msg_Open()) fail(l, "no message box is open");
            platform::Msg_Answer(name == "MsgBox.OK"    ? platform::Msg_Ok
                                 : name == "MsgBox.Yes" ? platform::Msg_Yes
                                                        : platform::Msg_No);
            yield_ = true;
            return true;
        }
        platform::Control* target = platform::Main_Form() ? Resolve_Click_Target(name) : nullptr;
        if (!target) fail(l, "no control named " + name);
        InputEvent e;
        e.type = InputEvent::Type::ClickNamed;
        e.text = target->Name;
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
        if (!script::Answers_Message_Box(next.command)) return;
        ++call_ahead_;
        if (auto* e = std::get_if<script::Expect>(&next.command)) {
            if (!check(next, e->condition)) fail(next, "");
        } else {
            click(next, std::get<script::Click>(next.command));
        }
    }

    bool call(const ScriptLine& l, const script::Call& c) {
        const ProcEntry* proc = Find_Proc(c.proc);
        if (!proc) fail(l, "unknown procedure " + c.proc);
        call_ahead_ = pc_ + 1;
        call_start_ = platform::Host_Tick();
        busy_ = true;
        StateValue result;
        try {
            result = Call_Proc(c.proc, *proc, c.args);
        } catch (const platform::Program_End&) {
            busy_ = false;
            std::cout << "{\"call\":\"" << c.proc << "\",\"result\":null,\"ended\":true}" << std::endl;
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
        std::cout << "{\"call\":\"" << c.proc << "\",\"result\":" << Json_Value(result) << "}" << std::endl;
        pc_ = call_ahead_ - 1;  // skip the answers already given during the call
        return true;
    }

    // A path that cannot be read fails the line, as in a condition: nothing is printed.
    void dump(const ScriptLine& l, const script::Dump& d) {
        std::string out = "{\"tick\":" + std::to_string(platform::Tick());
        std::vector<std::string> paths = d.paths.empty() ? Scalar_Paths() : d.paths;
        for (const std::string& p : paths) {
            StateValue v;
            std::string error;
            if (!Read_Path(p, v, error)) fail(l, error);
            out += ",\"" + Json_Escape(p) + "\":" + Json_Value(v);
        }
        std::cout << out << "}" << std::endl;
    }

    bool check(const ScriptLine& l, const script::Condition& c) {
        bool result = false;
        std::string actual, error;
        if (!Eval_Condition(c.path, c.op, c.value.State(), result, actual, error)) fail(l, error);
        last_actual_ = actual;
        return result;
    }

    [[noreturn]] void fail(const ScriptLine& l, const std::string& why) {
        bool condition =
            std::holds_alternative<script::Until>(l.command) || std::holds_alternative<script::Expect>(l.command);
        std::cerr << l.where << ": " << l.text << " failed";
        if (condition) std::cerr << " (actual value: " << last_actual_ << ")";
        if (!why.empty()) std::cerr << ": " << why;
        std::cerr << std::endl;
        throw RunnerExit{kScriptFailed};
    }

    void inject(InputEvent::Type type, int key, int shift = 0) {
        InputEvent e;
        e.type = type;
        e.key = key;
        e.shift = shift;
        platform::Headless()->inject(e);
    }

    // The headless host plays a button through the controller mapping; the window presses it
    // on the controller it plugged in for the run, so it comes back through SDL.
    static void press_pad(platform::PadButton b, bool down) {
        if (auto* h = platform::Headless()) h->pad(b, down);
        else platform::Host().test_pad(b, down);
    }

    void fire_pending_ups() {
        uint32_t now = platform::Host_Tick();
        for (auto it = pending_ups_.begin(); it != pending_ups_.end();) {
            if (platform::Tick_Diff(now, it->due) >= 0) {
                if (it->pad) press_pad(platform::PadButton(it->code), false);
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
    size_t call_ahead_ = 0;  // the next line that may answer a box during a call
    uint32_t call_start_ = 0;
    bool busy_ = false;   // a `call` runs: no further line until it returns
    bool yield_ = false;  // let the input just sent be handled before the next line
    std::optional<uint32_t> wait_until_;
    std::optional<uint32_t> until_deadline_;
    struct PendingUp {
        uint32_t due;
        bool pad;  // a controller button (code: its PadButton), else a key (code: its key code)
        int code;
        int shift;
    };
    std::deque<PendingUp> pending_ups_;  // the releases that `press` and `pad` have due
    std::string last_actual_;
};

}  // namespace

bool Load_Script_File(const std::string& file, const std::string& program, std::vector<ScriptLine>& lines) {
    platform::FileBytes text = platform::Read_Regular_File(file);  // not a directory, a FIFO, a device
    if (!text.bytes) {
        std::cerr << program << ": cannot read the script " << file << ": it " << text.error << "\n";
        return false;
    }
    size_t slash = file.rfind('/');
    std::string error;
    if (!Parse_Script(*text.bytes, lines, error, slash == std::string::npos ? "." : file.substr(0, slash))) {
        std::cerr << program << ": " << file << ": " << error << "\n";
        return false;
    }
    return true;
}

int Run_Script(const std::vector<ScriptLine>& lines, void (*load)(), void (*unload)()) {
    Runner runner(lines);
    platform::Set_Turn_Hook([&] { runner.step(); }, [&] { return runner.next_due(); });
    int code = kScriptPassed;
    try {
        try {
            load();
            for (;;) platform::Do_Events_Until(platform::Tick() + 0x40000000u);
        } catch (const RunnerExit& done) {
            if (done.code != kScriptPassed || platform::Program_Ended()) throw;
            unload();  // the script has run to its end: close as if the window were closed
        }
    } catch (const RunnerExit& done) {
        code = done.code;
    } catch (const platform::Unanswered_Box& box) {  // the script left a box open for an hour
        std::cerr << "veldran: " << box.what() << std::endl;
        code = kScriptFailed;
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
