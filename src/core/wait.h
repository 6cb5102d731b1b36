#pragma once
// The wait routine: returns once more than `ms` milliseconds of tick count have passed,
// letting timers, keys and clicks run meanwhile.  It sleeps until the next due timer,
// input event or the end of the wait instead of spinning.
#include <cstdint>
#include <functional>

void Wait(int32_t ms);

// Sees every pause, for a test: while one lives, each Wait(ms) first hands it `ms`, with the
// window as the pause will show it.  Watches nest: the newest one sees the waits.
class WaitWatch {
public:
    explicit WaitWatch(std::function<void(int32_t ms)> seen);
    ~WaitWatch();
    WaitWatch(const WaitWatch&) = delete;
    WaitWatch& operator=(const WaitWatch&) = delete;

private:
    friend void Wait(int32_t ms);
    std::function<void(int32_t)> seen_;
    WaitWatch* outer_;
};
