#pragma once
// The wait routine: returns once more than `ms` milliseconds of tick count have passed,
// letting timers, keys and clicks run meanwhile.  It sleeps until the next due timer,
// input event or the end of the wait instead of spinning.
#include <cstdint>

void Wait(int32_t ms);
