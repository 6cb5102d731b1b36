// Fast-forward: the held key makes the host's clock run four times faster, without a jump
// or a step back when it goes down or up, and its presses never reach the game.
#include <gtest/gtest.h>

#include <deque>

#include "platform/sdl/sdl_fast_forward.h"

using platform::InputEvent;
using platform::ScaledClock;

namespace {

TEST(ScaledClock, RunsAtTheRateSetAndStaysContinuous) {
    // (real time of the step, rate from then on, scaled time expected at that moment)
    struct Step { uint32_t real; int rate; uint32_t scaled; } steps[] = {
        {1000, 1, 1000},  // starts on the real clock
        {1040, 4, 1040},  // pressing changes nothing at once ...
        {1050, 4, 1080},  // ... then 10 real ms are 40
        {1100, 1, 1280},  // releasing keeps the time reached
        {1110, 1, 1290},  // and normal time goes on from there
        {1110, 4, 1290},  // a press and release in the same millisecond
        {1110, 1, 1290},
    };
    ScaledClock clock(1000);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.real);
        EXPECT_EQ(clock.now(s.real), s.scaled);
        clock.set_rate(s.real, s.rate);
        EXPECT_EQ(clock.now(s.real), s.scaled);
    }
}

TEST(ScaledClock, StaysRightAcrossTheWrapOfTheCounter) {
    const uint32_t start = 0xFFFFFFF0u;
    ScaledClock clock(start);
    clock.set_rate(start, 4);
    uint32_t a = clock.now(start + 8);    // still before the wrap of the real clock
    uint32_t b = clock.now(start + 24);   // after it
    EXPECT_EQ(uint32_t(a - start), 32u);
    EXPECT_EQ(uint32_t(b - start), 96u);
    EXPECT_GT(int32_t(b - a), 0);
}

TEST(ScaledClock, TellsWhenARealSleepMustEnd) {
    ScaledClock clock(0);
    EXPECT_EQ(clock.real_when(0, 40), 40u);
    clock.set_rate(0, 4);
    EXPECT_EQ(clock.real_when(0, 40), 10u);
    EXPECT_EQ(clock.real_when(0, 41), 11u) << "rounded up: a sleep never ends early";
    EXPECT_EQ(clock.real_when(20, 40), 20u) << "already past";
    EXPECT_EQ(clock.rate(), 4);
    clock.set_rate(20, 0);
    EXPECT_EQ(clock.rate(), 1) << "the rate never falls below normal time";
}

// A host whose clock and input the test drives.
struct FakeHost final : platform::Backend {
    uint32_t clock = 500;
    std::deque<InputEvent> input;
    std::vector<uint32_t> slept_until;
    bool headless() const override { return false; }
    uint32_t now() override { return clock; }
    void poll(std::vector<InputEvent>& out) override {
        while (!input.empty()) { out.push_back(input.front()); input.pop_front(); }
    }
    void sleep_until(uint32_t until) override { slept_until.push_back(until); }
    void present(const platform::Surface&) override {}
    void text_input(bool, int, int, int, int) override {}
    void snap_window_size() override {}
};

InputEvent key(InputEvent::Type type, int code) {
    InputEvent e;
    e.type = type;
    e.key = code;
    return e;
}

TEST(FastForwardHost, TheHeldKeySpeedsTheClockAndIsTakenOutOfTheInput) {
    auto owned = std::make_unique<FakeHost>();
    FakeHost& real = *owned;
    auto host = platform::With_Fast_Forward(std::move(owned));
    using T = InputEvent::Type;
    EXPECT_EQ(host->now(), 500u);

    real.input = {key(T::KeyDown, 13), key(T::KeyDown, platform::kFastForwardKey), key(T::KeyUp, 13)};
    std::vector<InputEvent> got;
    host->poll(got);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].key, 13);
    EXPECT_EQ(got[1].type, T::KeyUp);

    real.clock = 510;
    EXPECT_EQ(host->now(), 540u);
    host->sleep_until(580);  // 40 fast ms are 10 real ones
    EXPECT_EQ(real.slept_until.back(), 520u);

    real.input = {key(T::KeyDown, platform::kFastForwardKey), key(T::KeyUp, platform::kFastForwardKey)};
    got.clear();
    host->poll(got);  // a key repeat, then the release
    EXPECT_TRUE(got.empty());
    real.clock = 520;
    EXPECT_EQ(host->now(), 550u) << "normal time again from the release on";
    host->sleep_until(590);
    EXPECT_EQ(real.slept_until.back(), 560u);
}

}  // namespace
