// Work left for an idle moment (a window's controllers, its audio device) runs once, in order,
// the first time the pump is about to sleep a while, and never on the headless host; the
// sleep still ends when it was due.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/forms/events.h"

namespace {

// A window-like host (not headless) on a clock that only its sleeps move.
class SleepyHost final : public platform::Backend {
public:
    explicit SleepyHost(bool headless) : headless_(headless) {}
    bool headless() const override { return headless_; }
    uint32_t now() override { return clock; }
    void poll(std::vector<platform::InputEvent>&) override {}
    void sleep_until(uint32_t until) override { clock = until; }
    void present(const platform::Surface&) override {}
    void text_input(bool, int, int, int, int) override {}
    void snap_window_size() override {}
    uint32_t clock = 0;

private:
    bool headless_;
};

struct IdleWork : ::testing::Test {
    void TearDown() override { platform::Set_Host(platform::Make_Headless_Host()); }
    SleepyHost* use(bool headless) {
        auto host = std::make_unique<SleepyHost>(headless);
        SleepyHost* raw = host.get();
        platform::Set_Host(std::move(host));
        return raw;
    }
};

}  // namespace

TEST_F(IdleWork, RunsOnceInOrderBeforeTheFirstLongSleep) {
    SleepyHost* host = use(false);
    std::string done;
    platform::Do_When_Idle([&] { done += "a"; });
    platform::Do_When_Idle([&] { done += "b"; });
    platform::Do_Events_Until(platform::Tick() + 5);  // too short a sleep to spend on it
    EXPECT_EQ(done, "");
    uint32_t due = platform::Tick() + 60;  // the game's wait before its first tick
    platform::Do_Events_Until(due);
    EXPECT_EQ(done, "ab");
    EXPECT_EQ(host->clock, due) << "the sleep ends when it was due";
    platform::Do_Events_Until(platform::Tick() + 60);
    EXPECT_EQ(done, "ab") << "each piece of work runs once";
}

TEST_F(IdleWork, NeverRunsOnTheHeadlessHost) {
    use(true);
    int runs = 0;
    platform::Do_When_Idle([&] { ++runs; });
    platform::Do_Events_Until(platform::Tick() + 1000);
    EXPECT_EQ(runs, 0);
    use(false);  // left for the next window host's first long sleep
    platform::Do_Events_Until(platform::Tick() + 1000);
    EXPECT_EQ(runs, 1);
}
