// The battle menu: choosing actions, the skill list's cursor, and "つづき".
#include <array>

#include "platform/forms/focus.h"
#include "sound/sound.h"
#include "test_battle_fixture.h"
#include "core/battle_menu.h"
#include "core/battle_phase.h"
#include "core/progress_record.h"
#include "core/status_record.h"

using BattleMenu = BattleTest;

TEST_F(BattleMenu, CommandsSetTheActionAndStartTheTurn) {
    struct Case { int button, command, menu; };
    // Button 1 is left out because it opens the skill list and does not start the round by itself.
    const Case cases[] = {{0, 0, 9}, {2, 2, 8}, {3, 3, 8}};
    for (const Case& c : cases) {
        MenuState = kMenuCommands;
        BattlePhase = kPhaseWaitCommand;
        Command9_Click(c.button);
        EXPECT_EQ(Chara[0].Command, c.command);
        EXPECT_EQ(BattlePhase, kPhaseRound);
        EXPECT_EQ(MenuState, c.menu);
        EXPECT_EQ(Command9[0]->Caption, "------");
    }
}

// The slots 0 to 21 form a ring. Going back from 0 passes 21 and 20 and stops at 19; going forward
// from 19 passes 20, 21 and 0 and stops at 1. The name and the window text have to follow the
// cursor.
TEST_F(BattleMenu, SkillCursorSkipsUnusableSlotsAndWraps) {
    Chara[0].Level = 5;  // skills 01, 05, 17 and 19 are learned by now
    MenuState = kMenuCommands;
    SkillCursorSaved = 0;
    Command9_Click(1);  // "とくぎ": slot 0 is never usable, so the cursor steps back
    EXPECT_EQ(MenuState, kMenuSkills);
    EXPECT_EQ(SkillCursor, 19);
    EXPECT_EQ(WorkStatus.Waza.Name, "にげあし");
    EXPECT_NE(waku->Caption.find("にげあし"), std::string::npos);
    Command9_Click(2);  // "まえへ": 20, 21, 0 are skipped
    EXPECT_EQ(SkillCursor, 1);
    Command9_Click(2);
    EXPECT_EQ(SkillCursor, 5);
    Command9_Click(1);
    EXPECT_EQ(SkillCursor, 1);
    Command9_Click(3);  // "やめる", then "とくぎ" reopens on the same slot
    EXPECT_EQ(MenuState, kMenuCommands);
    EXPECT_EQ(Command9[1]->Caption, "とくぎ");
    Command9_Click(1);
    EXPECT_EQ(SkillCursor, 1);
    Command9_Click(0);  // "これにする"
    EXPECT_EQ(MenuState, kMenuActing);
    EXPECT_EQ(BattlePhase, kPhaseRound);
    EXPECT_EQ(Chara[0].SelSkill, 1);
    // The chosen slot is also kept for the next opening, which starts from SkillCursorSaved.
    EXPECT_EQ(SkillCursorSaved, 1);
}

TEST_F(BattleMenu, UnaffordableSkillIsRefused) {
    // The test recognises the refusal by its sound, so sounds are switched on.
    GameProgress.SeOn = 1;
    Chara[0].Level = 1;
    Chara[0].WP = 3;  // ヒール costs 4
    MenuState = kMenuCommands;
    BattlePhase = kPhaseWaitCommand;
    Command9_Click(1);
    // A skill that is learned but too dear still takes the cursor; the price matters only when it
    // is chosen. The checks below rely on the cursor being on it.
    ASSERT_EQ(SkillCursor, 1);
    EXPECT_EQ(SkillAffordable, 0);
    int sounds = SeCount;
    Command9_Click(0);
    EXPECT_EQ(SeCount, sounds + 1);
    EXPECT_EQ(LastSe, 8);
    EXPECT_EQ(MenuState, kMenuSkills);
    EXPECT_EQ(BattlePhase, kPhaseWaitCommand);
}

TEST_F(BattleMenu, NoUsableSkillKeepsTheListShut) {
    GameProgress.SeOn = 1;
    // With no slot to stop at, the list must not open at all. The phase goes on waiting, so the
    // player can pick another command.
    Chara[0].Level = 0;  // nothing learned yet
    MenuState = kMenuCommands;
    BattlePhase = kPhaseWaitCommand;
    int sounds = SeCount;
    Command9_Click(1);
    EXPECT_EQ(MenuState, kMenuCommands);
    EXPECT_EQ(BattlePhase, kPhaseWaitCommand);
    EXPECT_EQ(SeCount, sounds + 1);
    EXPECT_EQ(LastSe, 8);
}

TEST_F(BattleMenu, StopAndContinueButtons) {
    MenuState = kMenuGauge;
    BattlePhase = kPhaseHeroGauge;
    // Only button 0 acts while the gauge runs or after the battle; the other places must leave the
    // phase alone.
    Command9_Click(1);
    EXPECT_EQ(BattlePhase, kPhaseHeroGauge);
    Command9_Click(0);
    EXPECT_EQ(BattlePhase, kPhaseRound);
    // Puts digits on sprite layer 0 first, so that the checks after "つづき" show that leaving clears
    // both the layer and the effect slot.
    Spawn_Digits(0, 10, 10, "5");
    MenuState = kMenuBattleOver;
    BattlePhase = kPhaseOver;
    Command9_Click(2);
    EXPECT_EQ(BattlePhase, kPhaseOver);
    Command9_Click(0);
    EXPECT_EQ(BattlePhase, kPhaseLeave);
    EXPECT_EQ(SpriteLayers[0], "");
    EXPECT_EQ(Effect[2100].Kind, 0);
    MenuState = kMenuActing;  // busy: nothing
    BattlePhase = kPhaseRound;
    Command9_Click(0);
    EXPECT_EQ(BattlePhase, kPhaseRound);
}

// The menu's places with nothing to do ("------") are no tab stops: Tab and the arrows pass over
// them, and the first place that has something takes the focus.
TEST_F(BattleMenu, ThePlacesWithNothingToDoTakeNoFocus) {
    struct Case {
        int32_t menu;
        std::array<bool, 4> stops;
    } cases[] = {
        {kMenuCommands, {true, true, true, true}},
        {kMenuGauge, {true, false, false, false}},
        {kMenuBattleOver, {true, false, false, false}},
        {kMenuActing, {false, false, false, false}},
    };
    waku->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        MenuState = c.menu;
        // Sets the captions and the tab stops from MenuState, so it has to run after every change
        // of that state.
        Command_Caption();
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Command9[i]->TabStop, c.stops[i]) << Command9[i]->Caption;
        // While an action runs there is no stop at all, so that row says nothing about the focus.
        if (c.stops[0]) {
            EXPECT_TRUE(Command9[0]->Has_Focus());
        }
    }
    // The last row left the menu without stops, so a state with a single one is set up again
    // before Tab is tried.
    MenuState = kMenuGauge;
    Command_Caption();
    platform::Tab_Focus(*Form1, false);
    EXPECT_TRUE(Command9[0]->Has_Focus()) << "Tab goes round to the only place there is";
}
