#include "core/wait.h"

#include "platform/clock.h"
#include "platform/forms/events.h"

void Wait(int32_t ms) {
    using namespace platform;
    uint32_t start = Tick();
    Do_Events();
    // The loop ends only when the difference exceeds the argument: a wait of 40 takes 41.
    while (Tick_Diff(Tick(), start) <= ms) {
        if (Program_Ended()) return;
        Do_Events_Until(start + uint32_t(ms) + 1);
    }
}
