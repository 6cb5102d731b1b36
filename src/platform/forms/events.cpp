#include "platform/forms/events.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/forms/forms.h"

namespace platform {

namespace {

std::vector<Timer*>& timers() {
    static std::vector<Timer*> all;  // every live timer, in creation order
    return all;
}

std::function<void()> g_turn_hook;                               // the scenario runner's step
std::function<std::optional<uint32_t>()> g_turn_due;             // when the runner wants to run
bool g_ended = false;                                            // the program has ended
std::optional<uint32_t> g_deadline;                              // of the innermost Do_Events_Until (host tick)
std::function<bool(const InputEvent&)> g_input_filter;           // the host's own input, taken first
std::vector<std::function<void()>> g_idle_work;                  // waits for a long enough sleep

// While the game's clock is held, the pump still takes input and shows frames this often.
constexpr uint32_t kHeldPollMs = 100;
// The idle work runs only before a sleep at least this long (it takes a few milliseconds).
constexpr int32_t kIdleWorkMs = 20;

// Runs the idle work when a sleep to `until` leaves time for it; true if it ran.
bool run_idle_work(uint32_t now, uint32_t until) {
    if (g_idle_work.empty() || Host().headless() || Tick_Diff(until, now) < kIdleWorkMs) return false;
    std::vector<std::function<void()>> work;
    work.swap(g_idle_work);
    for (auto& w : work) w();
    return true;
}

struct RunningGuard {  // clears the running flag even when Program_End unwinds
    bool& flag;
    explicit RunningGuard(bool& f) : flag(f) { flag = true; }
    ~RunningGuard() { flag = false; }
};

}  // namespace

uint32_t Next_Due(uint32_t due, uint32_t now, int interval) {
    int32_t late = Tick_Diff(now, due);
    if (late >= 0 && late < interval) return due + uint32_t(interval);
    return now + uint32_t(interval);
}

Timer::Timer(std::string name) : name_(std::move(name)) { timers().push_back(this); }

Timer::~Timer() {
    auto& all = timers();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Timer* Find_Timer(const std::string& name) {
    for (Timer* t : timers())
        if (t->Name() == name) return t;
    return nullptr;
}

void Timer::Set_Interval(int ms) {
    interval_ = ms;
    due_ = Tick() + uint32_t(std::max(ms, 0));
}

void Timer::Set_Enabled(bool on) {
    if (on && !enabled_) due_ = Tick() + uint32_t(std::max(interval_, 0));
    enabled_ = on;
}

std::optional<uint32_t> Next_Timer_Due() {
    std::optional<uint32_t> best;
    uint32_t now = Tick();
    for (Timer* t : timers()) {
        if (!t->enabled_ || t->running_ || t->interval_ <= 0) continue;
        if (!best || Tick_Diff(t->due_, now) < Tick_Diff(*best, now)) best = t->due_;
    }
    return best;
}

void Do_Events() {
    if (g_ended) return;
    if (g_turn_hook) g_turn_hook();
    std::vector<InputEvent> input;
    Host().poll(input);
    for (const InputEvent& e : input) {
        if (g_ended) return;
        if (g_input_filter && g_input_filter(e)) continue;
        bool key = e.type == InputEvent::Type::KeyDown || e.type == InputEvent::Type::KeyUp;
        if (key && e.key == 0) continue;  // a key or button that plays nothing
        Route_Input(e);
    }
    // While the game's clock is held no timer fires: the game stands still where it is.
    if (Game_Clock_Held()) {
        Sync_Text_Input();
        Present_Frame();
        return;
    }
    // Fire each due timer once, earliest first.  A handler may itself wait and so come back
    // here; its own timer is then skipped because it is running.
    std::vector<Timer*> due;
    uint32_t now = Tick();
    for (Timer* t : timers())
        if (t->enabled_ && !t->running_ && t->interval_ > 0 && Tick_Diff(now, t->due_) >= 0) due.push_back(t);
    std::stable_sort(due.begin(), due.end(),
                     [now](Timer* a, Timer* b) { return Tick_Diff(a->due_, now) < Tick_Diff(b->due_, now); });
    for (Timer* t : due) {
        if (g_ended) return;
        auto& all = timers();
        if (std::find(all.begin(), all.end(), t) == all.end()) continue;
        if (!t->enabled_ || t->running_) continue;
        uint32_t fired = Tick();
        if (int32_t late = Tick_Diff(fired, t->due_); late >= t->interval_) t->dropped_ms_ += uint64_t(late);
        t->due_ = Next_Due(t->due_, fired, t->interval_);
        RunningGuard guard(t->running_);
        ++t->ticks_;
        if (t->handler) t->handler();
    }
    Sync_Text_Input();  // the focus may have moved to or from a text box in a handler
    Present_Frame();
}

void Do_Events_Until(uint32_t deadline) {
    if (g_ended) return;
    struct Scope {  // the deadline of an outer call comes back when this one is done
        std::optional<uint32_t> outer = g_deadline;
        ~Scope() { g_deadline = outer; }
    } scope;
    // The host sleeps on its own clock.  While the game's is held, nothing of the game comes
    // due, so the pump only looks for input (and the runner) now and then.
    bool held = Game_Clock_Held();
    uint32_t now = Host_Tick();
    uint32_t until = held ? now + kHeldPollMs : Host_Tick_Of(deadline);
    g_deadline = held ? std::nullopt : std::optional<uint32_t>(until);
    auto consider = [&](std::optional<uint32_t> t) {
        if (t && Tick_Diff(*t, now) < Tick_Diff(until, now)) until = *t;
    };
    if (!held)
        if (std::optional<uint32_t> timer = Next_Timer_Due()) consider(Host_Tick_Of(*timer));
    consider(Present_Due());  // a changed picture held back to keep frames apart
    if (g_turn_due) consider(g_turn_due());
    if (run_idle_work(now, until)) now = Host_Tick();  // it took a little of the time
    if (Tick_Diff(until, now) > 0) Host().sleep_until(until);
    Do_Events();
}

std::optional<uint32_t> Current_Deadline() { return g_deadline; }

void Set_Turn_Hook(std::function<void()> hook, std::function<std::optional<uint32_t>()> next_due) {
    g_turn_hook = std::move(hook);
    g_turn_due = std::move(next_due);
}

void Set_Input_Filter(std::function<bool(const InputEvent&)> filter) { g_input_filter = std::move(filter); }

void Do_When_Idle(std::function<void()> work) { g_idle_work.push_back(std::move(work)); }

void Set_Program_Ended(bool ended) { g_ended = ended; }
bool Program_Ended() { return g_ended; }

}  // namespace platform
