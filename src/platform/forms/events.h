#pragma once
// Timers and the event pump.  There is one thread: timer handlers and input handlers run
// from inside Do_Events, which every wait calls, so handlers may run in the middle of
// another handler's wait.  A timer is never re-entered by its own ticks.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct InputEvent;

class Timer {
public:
    explicit Timer(std::string name);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    const std::string& Name() const { return name_; }
    int Interval() const { return interval_; }
    void Set_Interval(int ms);
    bool Enabled() const { return enabled_; }
    void Set_Enabled(bool on);  // enabling (re)starts the interval from now
    bool Running() const { return running_; }
    uint64_t Ticks() const { return ticks_; }  // how often its handler has been called
    uint32_t Due() const { return due_; }      // when its next tick is due (the game's clock)
    // The time it let pass without ticking: each time it fell a whole interval or more behind
    // (a long handler, a page the browser held up) and started anew, by how much.  Apart from
    // that its beat never moves: the next due time is always that of its first tick plus
    // Ticks() * Interval() + Dropped_Ms(), counted from when it was (re)started.
    uint64_t Dropped_Ms() const { return dropped_ms_; }

    std::function<void()> handler;

private:
    friend void Do_Events();
    friend std::optional<uint32_t> Next_Timer_Due();
    std::string name_;
    int interval_ = 0;
    bool enabled_ = false;
    bool running_ = false;
    uint32_t due_ = 0;
    uint64_t ticks_ = 0;
    uint64_t dropped_ms_ = 0;
};

// The live timer of that name, or null.
Timer* Find_Timer(const std::string& name);

// Thrown to end the program at once from inside any handler (the window was closed, or a
// scene ended the game); caught by the host's main loop.
struct Program_End {};

// When a timer that was due at `due` and fires at `now` is due next.  It keeps its beat: a
// tick that ran a little late (a host that woke up late, as a browser does by a few ms) does
// not push the later ones back, so a 40 ms timer ticks 1500 times a minute.  A timer that
// fell a whole interval or more behind (a long handler, a page in the background) starts
// anew from now instead of firing the missed ticks in a burst.
uint32_t Next_Due(uint32_t due, uint32_t now, int interval);

void Do_Events();                                  // input pending now, then due timers, once
// Sleeps until input, a timer or the deadline (a game tick), then Do_Events.
void Do_Events_Until(uint32_t deadline);
std::optional<uint32_t> Next_Timer_Due();          // a game tick
// The deadline of the Do_Events_Until now running (the innermost one) as a host tick, if any:
// the window holds a frame back rather than make a wait that ends then late.
std::optional<uint32_t> Current_Deadline();

// The scenario runner plugs in here (headless only): run before every turn, and tell the
// pump when it next wants to run (a host tick: the runner keeps time while the game is held).
void Set_Turn_Hook(std::function<void()> hook, std::function<std::optional<uint32_t>()> next_due);

// The host's own input (its settings screen): a filter that sees every event before the game
// and returns true for those it keeps for itself.
void Set_Input_Filter(std::function<bool(const InputEvent&)> filter);

// Work that may wait until the program has nothing else to do (setting up what is not needed
// at once: a host's controllers, the audio device): run, in order, the first time the pump is
// about to sleep for a while, as the game's own start-up wait does.  Not on the headless host,
// whose clock never waits.
void Do_When_Idle(std::function<void()> work);

// After the program has ended no timer fires and no input is handled.
void Set_Program_Ended(bool ended);
bool Program_Ended();

}  // namespace platform
