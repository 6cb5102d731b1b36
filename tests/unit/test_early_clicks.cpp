// Clicks and keys that come before a panel or frame is ready for them: the battle buttons
// before the battle has opened, the options close button while the panel still slides.
#include <gtest/gtest.h>

#include "game_test.h"
#include "battle/battle.h"
#include "platform/forms/forms.h"
#include "shell/form1.h"
#include "core/battle_menu.h"
#include "core/battle_phase.h"
#include "core/input_state.h"
#include "core/program_state.h"
#include "shell/modules.h"
#include "options/options.h"
#include "scenes/opening.h"

namespace {

platform::InputEvent event(platform::InputEvent::Type type, int key, int x = 0, int y = 0) {
    platform::InputEvent e;
    e.type = type;
    e.key = key;
    e.x = x;
    e.y = y;
    return e;
}

struct EarlyClicks : test_support::GameTest {
    void SetUp() override {
        GameTest::SetUp();
        CrLf = "\r\n";  // set by the start-up, which these tests skip
    }
    void TearDown() override {
        Reset_All();
        GameTest::TearDown();
    }
};

// Between two battles the battle frame is disabled; the next battle shows it before its first
// tick opens it.  A click on "こうげき" in that moment used to start a turn, so the opening
// (which stops the map timer and resets the turn state) never ran.
TEST_F(EarlyClicks, TheBattleButtonsTakeNoInputWhileTheirFrameIsDisabled) {
    waku->Show();
    MenuState = kMenuCommands;
    BattlePhase = kPhaseSetUp;
    struct Way { const char* what; void (*send)(); } ways[] = {
        {"a click", [] { platform::Click_Control(*Command9[0]); }},
        {"a mouse press and release on the button", [] {
             int x = Command9[0]->Screen_X() + 5, y = Command9[0]->Screen_Y() + 5;
             platform::Route_Input(event(platform::InputEvent::Type::MouseDown, 0, x, y));
             platform::Route_Input(event(platform::InputEvent::Type::MouseUp, 0, x, y));
         }},
        {"Enter on the focused button", [] {
             Form1->focus = Command9[0];
             platform::Route_Input(event(platform::InputEvent::Type::KeyDown, platform::keys::Enter));
         }},
    };
    for (const Way& w : ways) {
        waku->Enabled = false;
        BattlePhase = kPhaseSetUp;
        w.send();
        EXPECT_EQ(BattlePhase, kPhaseSetUp) << w.what << " while the frame is disabled";
        waku->Enabled = true;
        w.send();
        EXPECT_EQ(BattlePhase, kPhaseRound) << w.what << " once the battle has opened";
        MenuState = kMenuCommands;
        Command_Caption();  // the command menu again: its captions, not the turn's "------"
    }
}

// The first battle of a run is no different: the frame starts out disabled.
TEST_F(EarlyClicks, TheBattleFrameStartsDisabled) {
    EXPECT_FALSE(waku->Enabled);
    waku->Show();
    MenuState = kMenuCommands;
    BattlePhase = kPhaseSetUp;
    platform::Click_Control(*Command9[0]);
    EXPECT_EQ(BattlePhase, kPhaseSetUp);
}

// "はじめから" opens the options panel and then waits for its close button.  A click on
// "閉じる" while the panel was still sliding in closed it before the menu started waiting, and
// the title then waited for ever.
TEST_F(EarlyClicks, TheOptionsCloseButtonWaitsUntilThePanelHasStoppedMoving) {
    ConfigWaku->Show();
    OpeningState = kOpeningOptions;
    Busy = 1;  // the panel is sliding
    platform::Click_Control(*Command1);
    EXPECT_EQ(OpeningState, kOpeningOptions);
    EXPECT_TRUE(ConfigWaku->Visible) << "the panel stays";
    Busy = 0;
    platform::Click_Control(*Command1);
    EXPECT_EQ(OpeningState, kOpeningFinished) << "once it stands, the button closes it and the menu goes on";
    EXPECT_FALSE(ConfigWaku->Visible);
}

}  // namespace
