// The wait routine and the timers on the headless virtual clock.
#include <gtest/gtest.h>

#include "game_test.h"
#include "platform/clock.h"
#include "platform/forms/events.h"
#include "shell/form1.h"
#include "shell/modules.h"
#include "core/wait.h"

using platform::Tick;

using Clock = test_support::GameTest;

TEST_F(Clock, WaitLastsLongerThanItsArgument) {
    for (int ms : {0, 1, 40, 1000}) {
        uint32_t start = Tick();
        Wait(ms);
        EXPECT_EQ(Tick() - start, uint32_t(ms + 1)) << "wait " << ms;
    }
}

TEST_F(Clock, TimersFireInsideAWait) {
    platform::Timer t("T");
    int ticks = 0;
    t.handler = [&] { ++ticks; };
    t.Set_Interval(10);
    t.Set_Enabled(true);
    Wait(100);
    EXPECT_EQ(ticks, 10);
}

TEST_F(Clock, ATimerIsNeverReenteredByItsOwnTicks) {
    platform::Timer t("T");
    int depth = 0, max_depth = 0, calls = 0;
    t.handler = [&] {
        ++calls;
        max_depth = std::max(max_depth, ++depth);
        Wait(50);  // five intervals pass while the handler waits
        --depth;
    };
    t.Set_Interval(10);
    t.Set_Enabled(true);
    Wait(200);
    EXPECT_EQ(max_depth, 1);
    EXPECT_GE(calls, 3);
}

TEST_F(Clock, OtherTimersRunWhileOneWaits) {
    platform::Timer slow("S"), fast("F");
    int fast_ticks_during_slow = 0, fast_ticks = 0;
    bool in_slow = false;
    slow.handler = [&] { in_slow = true; Wait(100); in_slow = false; slow.Set_Enabled(false); };
    fast.handler = [&] { ++fast_ticks; if (in_slow) ++fast_ticks_during_slow; };
    slow.Set_Interval(5);
    fast.Set_Interval(10);
    slow.Set_Enabled(true);
    fast.Set_Enabled(true);
    Wait(200);
    EXPECT_GE(fast_ticks_during_slow, 9);
}

TEST_F(Clock, TickDifferencesSurviveTheWrap) {
    EXPECT_EQ(platform::Tick_Diff(5u, 0xFFFFFFFBu), 10);
    EXPECT_EQ(platform::Tick_Diff(0xFFFFFFFBu, 5u), -10);
}

TEST_F(Clock, DisabledTimerDoesNotFireAndEnablingRestartsTheInterval) {
    platform::Timer t("T");
    int ticks = 0;
    t.handler = [&] { ++ticks; };
    t.Set_Interval(30);
    Wait(100);
    EXPECT_EQ(ticks, 0);
    t.Set_Enabled(true);
    Wait(25);
    EXPECT_EQ(ticks, 0);
    Wait(10);
    EXPECT_EQ(ticks, 1);
}
