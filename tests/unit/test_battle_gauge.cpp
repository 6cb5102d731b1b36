// The power gauge: steps, wrapping, the enemy's tick count and the heroine's stop button.
#include <vector>

#include "platform/forms/events.h"
#include "test_battle_fixture.h"
#include "core/battle_menu.h"
#include "core/fixed_rolls.h"
#include "core/battle_phase.h"
#include "core/status_record.h"

namespace {

// Watches GaugePower from a 1 ms timer while the gauge runs; presses "とめる！！" once
// `stop_after` values have been seen (never when it is 0).
struct GaugeWatcher {
    platform::Timer timer{"GaugeWatcher"};
    std::vector<int> seen;
    int power_at_press = -1;

    explicit GaugeWatcher(size_t stop_after) {
        timer.Set_Interval(1);
        // The handler holds `this`, so a watcher has to stay where it was built for as long as its
        // timer runs.
        timer.handler = [this, stop_after] {
            if (MenuState != kMenuGauge && MenuState != kMenuEnemyGauge) return;
            // The starting 0 is not recorded, and a value seen on several ticks is recorded once,
            // so `seen` lists the steps and not the timer's ticks.
            if (seen.empty() ? GaugePower != 0 : GaugePower != seen.back()) seen.push_back(GaugePower);
            // power_at_press stays negative until the press, which makes this happen once, however
            // often the timer fires afterwards.
            if (stop_after && seen.size() == stop_after && power_at_press < 0) {
                power_at_press = GaugePower;
                Command9_Click(0);
            }
        };
        timer.Set_Enabled(true);
    }
};

}  // namespace

using BattleGauge = BattleTest;

// A step is 5 + GaugeMod, and going past 110 takes 110 off: with a modifier of 3 the gauge goes up
// by 8 to 104, then 112 becomes 2.
TEST_F(BattleGauge, HeroineStepsWrapAt110) {
    struct Case { int mod; std::vector<int> first; };
    const Case cases[] = {
        {-4, {1, 2, 3, 4, 5}},
        {0, {5, 10, 15}},
        {3, {8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 96, 104, 2, 10}},
    };
    for (const Case& c : cases) {
        SetUp();
        Chara[0].GaugeMod = c.mod;
        BattlePhase = kPhaseHeroGauge;
        // Has to be running before Run_Gauge starts, as the press that ends the heroine's gauge
        // comes from its timer.
        GaugeWatcher watch(c.first.size());
        Run_Gauge(0);
        ASSERT_EQ(watch.seen.size(), c.first.size()) << c.mod;
        EXPECT_EQ(watch.seen, c.first) << c.mod;
        // The press never adds a step: the power is the value last drawn.
        EXPECT_EQ(GaugePower, watch.power_at_press);
        EXPECT_EQ(GaugePower, c.first.back());
        EXPECT_EQ(BattlePhase, kPhaseRound);
        EXPECT_TRUE(mess->Visible);
        EXPECT_EQ(Command9[0]->Caption, "とめる！！");
    }
}

// The last tick adds no step, and each time the power passes 110 it loses 70. 24 ticks make 23 x 5
// = 115, so 45; 60 ticks make 295, which wraps three times to 85; 23 ticks end on exactly 110,
// which stays.
TEST_F(BattleGauge, EnemyGaugeAdvancesOneStepFewerThanItsTicks) {
    struct Case { int ticks, mod, expected; };
    const Case cases[] = {
        {1, 0, 0}, {2, 0, 5}, {23, 0, 110}, {24, 0, 45},  // past 110 it wraps into 41..110
        {30, 0, 75}, {60, 0, 85}, {12, 3, 88}, {15, 3, 42},
    };
    for (const Case& c : cases) {
        SetUp();
        Chara[1].GaugeMod = c.mod;
        EnemyGaugeTicks = c.ticks;
        BattlePhase = kPhaseEnemyGauge;
        Run_Gauge(1);
        EXPECT_EQ(GaugePower, c.expected) << c.ticks << " ticks, step " << 5 + c.mod;
        EXPECT_EQ(BattlePhase, kPhaseRound);
        EXPECT_EQ(MenuState, kMenuEnemyGauge);
        EXPECT_EQ(Command9[0]->Caption, "------");
    }
}

TEST_F(BattleGauge, RandomStartWithinNinety) {
    Chara[1].GaugeTurns = 3;
    for (int n = 0; n < 20; ++n) {
        EnemyGaugeTicks = 1;
        Run_Gauge(1);
        EXPECT_GE(GaugePower, 0);
        EXPECT_LE(GaugePower, 90);
    }
}

TEST_F(BattleGauge, TheRandomStartIsNinetyTimesTheRollToTheNearest) {
    struct Case {
        double roll;
        int32_t start;
    };
    // The top value can be reached although a roll stays below 1: 0.9999 x 90 = 89.991 rounds to
    // 90.
    const Case cases[] = {{0.0, 0}, {0.25, 22}, {0.75, 68}, {0.5, 45}, {0.9999, 90}};  // 22.5 and 67.5 to even
    for (const Case& c : cases) {
        Chara[1].GaugeTurns = 1;
        EnemyGaugeTicks = 1;  // stops before its first step: the start value stays
        FixedRolls pin{c.roll};
        Run_Gauge(1);
        EXPECT_EQ(GaugePower, c.start) << "roll " << c.roll;
    }
    Chara[1].GaugeTurns = 0;
    EnemyGaugeTicks = 1;
    FixedRolls pin{0.9};
    Run_Gauge(1);
    EXPECT_EQ(GaugePower, 0) << "without a quickened gauge it starts at 0";
    // With no GaugeTurns left the gauge must not even draw a roll, so the pinned 0.9 stays unused.
    EXPECT_EQ(pin.Drawn(), 0u);
}

TEST_F(BattleGauge, BarShowsThePowerInBlueThenRed) {
    // The bar's place is taken from `mess`, so the samples move along with it. Row 0 meets the
    // grey frame and row 7 the inside of the bar.
    const int top = mess->Top - 17, left = mess->Left + 40;
    GaugePower = 55;
    Draw_Gauge_Bar();
    EXPECT_EQ(Form1->Image.get(left + 5, top + 7), platform::Rgb(0, 0, 62));  // 55 x 125 / 110 = 62.5
    EXPECT_EQ(Form1->Image.get(left + 250, top + 7), platform::Rgb(255, 255, 255));
    EXPECT_EQ(Form1->Image.get(left + 100, top), platform::Rgb(125, 125, 125));
    GaugePower = 110;
    Draw_Gauge_Bar();
    // At full power the colour value is 110 x 125 / 110 = 125, and the fill now covers the point
    // that was white at 55.
    EXPECT_EQ(Form1->Image.get(left + 250, top + 7), platform::Rgb(125, 0, 0));
}
