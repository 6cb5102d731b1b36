#include "core/wait.h"

#include <utility>

#include "platform/clock.h"
#include "platform/forms/events.h"

namespace {
WaitWatch* g_watch = nullptr;  // the newest watch of a test, if any
}

void Wait(int32_t ms) {
    using namespace platform;
    if (g_watch) g_watch->seen_(ms);
    uint32_t start = Tick();
    Do_Events();
    // The loop ends only when the difference exceeds the argument: a wait of 40 takes 41.
    while (Tick_Diff(Tick(), start) <= ms) {
        if (Program_Ended()) return;
        Do_Events_Until(start + uint32_t(ms) + 1);
    }
}

WaitWatch::WaitWatch(std::function<void(int32_t)> seen) : seen_(std::move(seen)), outer_(g_watch) { g_watch = this; }

WaitWatch::~WaitWatch() { g_watch = outer_; }
