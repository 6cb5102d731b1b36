// The monkey's checks: what counts as a broken state after a battle, and when the game is
// taking input.
#include <gtest/gtest.h>

#include <functional>

#include "game_test.h"
#include "autoplay/monkey.h"
#include "scenes/ending.h"
#include "scenes/opening.h"
#include "shell/form1.h"
#include "core/input_state.h"
#include "core/progress_record.h"
#include "core/status_record.h"
#include "shell/modules.h"

namespace {

// The fixture's baseline is a state in which After_Battle_Fault finds nothing. The tests call
// SetUp again before each case, with no TearDown in between, so that what one case breaks does not
// reach the next.
struct MonkeyChecks : test_support::GameTest {
    void SetUp() override {
        GameTest::SetUp();
        // At 0 the start-up counts as still running, which alone makes In_Long_Scene true.
        StartupDone = -1;
        for (StatusRecord& c : Chara) {
            c.HP = c.MaxHP = 40;
            c.WP = c.MaxWP = 12;
        }
        // 25 is the lowest count-down that passes: 24 is named as a fault below, and so is 116,
        // one past the upper end.
        GameProgress.EncounterLeft = 25;
    }
    void TearDown() override {
        Reset_All();
        GameTest::TearDown();
    }
};

TEST_F(MonkeyChecks, EachBrokenRuleAfterABattleIsNamed) {
    // Were the baseline itself faulty, a case below could find its text without having broken
    // anything.
    ASSERT_EQ(After_Battle_Fault(), "");
    // Each named text is searched for inside the message, so the message may say more around it.
    // The numbers lie one past the baseline: HP 41 against MaxHP 40, WP 13 against MaxWP 12.
    struct Case { const char* what; std::function<void()> breaks; const char* named; } cases[] = {
        {"HP above MaxHP", [] { Chara[0].HP = 41; }, "Chara(0).HP 41 > MaxHP 40"},
        {"WP above MaxWP", [] { Chara[1].WP = 13; }, "Chara(1).WP 13 > MaxWP 12"},
        {"HP 0 left standing", [] { Chara[0].HP = 0; }, "Chara(0).HP 0 < 1"},
        {"an attack bonus", [] { Chara[1].OfeBonus = 10; }, "Chara(1).OfeBonus 10"},
        {"a defence bonus", [] { Chara[0].DefBonus = -3; }, "Chara(0).DefBonus -3"},
        {"a gauge effect", [] { Chara[0].GaugeTurns = 2; }, "GaugeTurns"},
        {"an ailment", [] { Chara[1].Sleep = 1; }, "ailment"},
        {"a count-down too short", [] { GameProgress.EncounterLeft = 24; }, "EncounterLeft 24"},
        {"a count-down too long", [] { GameProgress.EncounterLeft = 116; }, "EncounterLeft 116"},
    };
    for (const Case& c : cases) {
        SetUp();
        c.breaks();
        EXPECT_NE(After_Battle_Fault().find(c.named), std::string::npos) << c.what << ": " << After_Battle_Fault();
    }
    // The last case left the count-down at 116, so the baseline is put back before the upper end
    // is tried.
    SetUp();
    GameProgress.EncounterLeft = 115;
    EXPECT_EQ(After_Battle_Fault(), "") << "115 is the longest count-down after a battle";
}

TEST_F(MonkeyChecks, TheMapTakesInputOnlyWhenNothingLocksIt) {
    // No lock is set here, yet input is refused: starting the map timer on the next line is what
    // turns the answer.
    EXPECT_FALSE(Input_Taken()) << "nothing is up yet";
    Timer3.Set_Enabled(true);
    EXPECT_TRUE(Input_Taken());
    struct Case { const char* what; std::function<void()> locks; } cases[] = {
        {"a step scrolling", [] { GameProgress.InputLock = 1; }},
        {"a panel owning the keys", [] { Busy = 1; }},
        {"a battle being started", [] { GameProgress.EncounterLeft = 0; }},
        {"the options panel sliding", [] { ConfigWaku->Left = 40; }},
        {"the map timer stopped", [] { Timer3.Set_Enabled(false); }},
    };
    // SetUp leaves the timer stopped, so each case starts it again; a refusal then comes from that
    // case's own lock.
    for (const Case& c : cases) {
        SetUp();
        Timer3.Set_Enabled(true);
        c.locks();
        EXPECT_FALSE(Input_Taken()) << c.what;
    }
}

TEST_F(MonkeyChecks, TheTitleAndMenuTakeInputButTheirWipesAndTheEndingAreLongScenes) {
    EXPECT_FALSE(In_Long_Scene());
    OpeningState = kOpeningTitle;
    EXPECT_TRUE(Input_Taken());
    OpeningState = kOpeningWipeDue;
    EXPECT_FALSE(Input_Taken());
    EXPECT_TRUE(In_Long_Scene());
    OpeningState = kOpeningMenu;
    EXPECT_TRUE(Input_Taken());
    // The opening is ended first, so that only EndingState can make this a long scene; EndingState
    // is cleared below for the same reason before the start-up is tried.
    OpeningState = kOpeningNotRunning;
    EndingState = 1;
    EXPECT_TRUE(In_Long_Scene());
    EndingState = 0;
    StartupDone = 0;
    EXPECT_TRUE(In_Long_Scene()) << "the start-up";
}

}  // namespace
