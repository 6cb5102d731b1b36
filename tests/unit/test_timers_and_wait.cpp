// The wait routine and the timers on the headless virtual clock.
#include <gtest/gtest.h>

#include "platform/backend.h"
#include "game_test.h"
#include "platform/clock.h"
#include "platform/forms/events.h"
#include "platform/forms/msgbox.h"
#include "shell/form1.h"
#include "shell/modules.h"
#include "core/wait.h"

using platform::Tick;

using Clock = test_support::GameTest;

// Checks waiting, message boxes and timers against a clock that moves only when the program
// sleeps, so that hours pass at once and durations can be compared exactly. Waits and boxes keep
// processing events, so timer handlers run inside them and may wait themselves. The last tests
// replace the host by one that wakes late, to show that a timer keeps its beat under small delays
// and starts a new one after missing a whole interval.
TEST_F(Clock, WaitLastsLongerThanItsArgument) {
    for (int ms : {0, 1, 40, 1000}) {
        uint32_t start = Tick();
        Wait(ms);
        // A wait ends once more than its argument has passed, so even Wait(0) takes one
        // millisecond.
        EXPECT_EQ(Tick() - start, uint32_t(ms + 1)) << "wait " << ms;
    }
}

// A box on the headless host that nobody answers (a test without an answer for it) ends after
// a virtual hour with its text, instead of waiting for ever; one answered in time is not cut.
TEST_F(Clock, AHeadlessBoxNobodyAnswersEndsAfterAVirtualHour) {
    uint32_t start = platform::Host_Tick();
    try {
        platform::Msg_Box("読み込みエラーです！");
        ADD_FAILURE() << "the box returned without an answer";
    } catch (const platform::Unanswered_Box& e) {
        EXPECT_NE(std::string(e.what()).find("読み込みエラーです！"), std::string::npos) << e.what();
    }
    EXPECT_GE(platform::Host_Tick() - start, platform::kHeadlessBoxPatienceMs);
    // The upper bound leaves two seconds of slack, so the box may not run on much longer than its
    // patience.
    EXPECT_LT(platform::Host_Tick() - start, platform::kHeadlessBoxPatienceMs + 2000);
    // The box ended by an exception, and it must still have been closed before the next one opens.
    EXPECT_FALSE(platform::Msg_Open());

    platform::Timer late("late answer");
    late.handler = [] { platform::Msg_Answer(platform::Msg_No); };
    // Answers one minute before the patience runs out. The handler runs while Msg_Box is waiting,
    // which is how the answer can arrive at all.
    late.Set_Interval(int(platform::kHeadlessBoxPatienceMs) - 60000);
    late.Set_Enabled(true);
    EXPECT_EQ(platform::Msg_Box("まだですか？", platform::MsgButtons::YesNo), platform::Msg_No);
}

TEST_F(Clock, TimersFireInsideAWait) {
    platform::Timer t("T");
    int ticks = 0;
    t.handler = [&] { ++ticks; };
    t.Set_Interval(10);
    t.Set_Enabled(true);
    Wait(100);
    // The wait lasts 101 ms, so the ticks at 10, 20 and so on up to 100 fall inside it.
    EXPECT_EQ(ticks, 10);
}

TEST_F(Clock, ATimerIsNeverReenteredByItsOwnTicks) {
    platform::Timer t("T");
    int depth = 0, max_depth = 0, calls = 0;
    t.handler = [&] {
        ++calls;
        // Counts how many calls are active at once; a second call during the handler's own wait
        // would raise the maximum to 2.
        max_depth = std::max(max_depth, ++depth);
        Wait(50);  // five intervals pass while the handler waits
        --depth;
    };
    t.Set_Interval(10);
    t.Set_Enabled(true);
    Wait(200);
    EXPECT_EQ(max_depth, 1);
    // Each call takes 51 ms, so the 201 ms have room for at least three, one after the other.
    EXPECT_GE(calls, 3);
}

TEST_F(Clock, OtherTimersRunWhileOneWaits) {
    platform::Timer slow("S"), fast("F");
    int fast_ticks_during_slow = 0, fast_ticks = 0;
    bool in_slow = false;
    // Switches itself off after one run, so in_slow is true for a single stretch of about 100 ms.
    slow.handler = [&] { in_slow = true; Wait(100); in_slow = false; slow.Set_Enabled(false); };
    fast.handler = [&] { ++fast_ticks; if (in_slow) ++fast_ticks_during_slow; };
    slow.Set_Interval(5);
    fast.Set_Interval(10);
    slow.Set_Enabled(true);
    fast.Set_Enabled(true);
    Wait(200);
    // About ten ticks of 10 ms fit into that stretch; nine allows for where the beat happens to
    // fall.
    EXPECT_GE(fast_ticks_during_slow, 9);
}

TEST_F(Clock, TickDifferencesSurviveTheWrap) {
    // 0xFFFFFFFB lies 5 before the wrap, so 5 is 10 ms later; the result is signed and gives -10
    // the other way round.
    EXPECT_EQ(platform::Tick_Diff(5u, 0xFFFFFFFBu), 10);
    EXPECT_EQ(platform::Tick_Diff(0xFFFFFFFBu, 5u), -10);
}

TEST_F(Clock, DisabledTimerDoesNotFireAndEnablingRestartsTheInterval) {
    platform::Timer t("T");
    int ticks = 0;
    t.handler = [&] { ++ticks; };
    t.Set_Interval(30);
    // Time that passes while the timer is disabled must not count towards the interval.
    Wait(100);
    EXPECT_EQ(ticks, 0);
    t.Set_Enabled(true);
    Wait(25);
    EXPECT_EQ(ticks, 0);
    // The two waits last 26 and 11 ms, 37 in all since enabling: past the interval of 30 but short
    // of a second tick at 60.
    Wait(10);
    EXPECT_EQ(ticks, 1);
}

// A host whose sleeps end a few milliseconds late, as a browser's timers do.
class LateHost final : public platform::Backend {
public:
    explicit LateHost(uint32_t late) : late_(late) {}
    bool headless() const override { return true; }
    uint32_t now() override { return clock_; }
    void poll(std::vector<platform::InputEvent>&) override {}
    void sleep_until(uint32_t until) override {
        // The signed difference keeps the comparison right across the clock's wrap. A deadline
        // already reached does not move the clock.
        if (int32_t(until - clock_) > 0) clock_ = until + late_ + held_up_;
        // Cleared on each call, so a delay affects one sleep at most.
        held_up_ = 0;
    }
    void hold_up(uint32_t ms) { held_up_ = ms; }  // the next sleep ends that much later still
    void present(const platform::Surface&) override {}
    void text_input(bool, int, int, int, int) override {}
    void snap_window_size() override {}

private:
    uint32_t clock_ = 0;
    uint32_t late_;
    uint32_t held_up_ = 0;
};

// The host is shared by the whole program, so the headless one has to be put back or later tests
// would run on late sleeps.
struct LateClock : ::testing::Test {
    void TearDown() override { platform::Set_Host(platform::Make_Headless_Host()); }
};

TEST_F(LateClock, ATimerKeepsItsBeatWhenEveryWakeUpIsLate) {
    for (uint32_t late : {1u, 4u, 15u}) {
        platform::Set_Host(std::make_unique<LateHost>(late));
        platform::Timer t("T");
        int ticks = 0;
        t.handler = [&] { ++ticks; };
        t.Set_Interval(40);
        t.Set_Enabled(true);
        uint32_t start = Tick();
        while (Tick() - start < 60000) platform::Do_Events_Until(Tick() + 1000);
        // 60000 / 40 = 1500. If the lateness added up, wake-ups 15 ms late would stretch the beat
        // to 55 ms and leave about 1090 ticks.
        EXPECT_NEAR(ticks, 1500, 1) << "wake-ups " << late << " ms late";
    }
}

TEST_F(LateClock, ATimerHeldUpAWholeIntervalCountsWhatItDroppedAndKeepsItsBeatOtherwise) {
    auto owned = std::make_unique<LateHost>(3);
    // Keeps a plain pointer before ownership passes to Set_Host; it stays valid as long as this
    // host is the one in use.
    LateHost* host = owned.get();
    platform::Set_Host(std::move(owned));
    platform::Timer t("T");
    t.Set_Interval(40);
    t.Set_Enabled(true);
    // The first due time anchors the beat; the check on Due below counts from it.
    const uint32_t first = t.Due();
    auto run = [](uint32_t ms) {
        uint32_t start = Tick();
        while (Tick() - start < ms) platform::Do_Events_Until(Tick() + 1000);
    };
    run(1000);
    // Wake-ups 3 ms late are less than an interval, so nothing is dropped.
    EXPECT_EQ(t.Dropped_Ms(), 0u);
    host->hold_up(130);  // the tick after this one runs 133 ms late: three beats and more let pass
    run(1000);
    // The whole lateness counts as dropped, 130 + 3, and not just the full intervals within it.
    EXPECT_EQ(t.Dropped_Ms(), 133u);
    // The due time is always the anchor plus one interval for each tick plus the dropped time,
    // which shows that the small delays left no trace.
    EXPECT_EQ(t.Due(), first + uint32_t(t.Ticks() * 40 + t.Dropped_Ms()));
    EXPECT_NEAR(double(t.Ticks()), (2000.0 - 133) / 40, 1);
}

TEST(NextDue, KeepsTheBeatUnlessAWholeIntervalWasMissed) {
    struct Case {
        uint32_t due, now;
        int interval;
        uint32_t next;
    };
    // Up to 39 ms late, the next tick is counted from the due time, 100 + 40. From 40 ms on it is
    // counted from now: 140 gives 180 and 500 gives 540. The last case carries the beat across the
    // wrap: 16 before it plus 40 is 24, or 0x18.
    for (const Case& c : {Case{100, 100, 40, 140}, Case{100, 104, 40, 140}, Case{100, 139, 40, 140},
                          Case{100, 140, 40, 180}, Case{100, 500, 40, 540}, Case{0xFFFFFFF0u, 0xFFFFFFF3u, 40, 0x18u}})
        EXPECT_EQ(platform::Next_Due(c.due, c.now, c.interval), c.next) << c.due << " " << c.now;
}
