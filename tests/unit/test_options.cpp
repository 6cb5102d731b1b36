// The options panel: its controls, the two accelerating slides, and the settings it shows
// and applies (name, walking speed, fuzzy HP judgement, music and sound effects).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "game_test.h"
#include "options/options.h"
#include "platform/forms/events.h"
#include "platform/files.h"
#include "platform/media/media.h"
#include "scenes/opening.h"
#include "shell/form1.h"
#include "core/input_state.h"
#include "core/progress_record.h"
#include "core/status_record.h"
#include "shell/modules.h"
#include "sound/sound.h"

namespace {

// Every test starts from the same settings, a named character, speed 10 and the three switches on,
// so a test names only what it changes.
struct Options : test_support::GameDataTest {
    void SetUp() override {
        // The base set-up comes first, so that the values below have the last word.
        GameDataTest::SetUp();
        Chara[0].Name = "ジャンヌ";
        WalkSpeed = 10;
        GameProgress.BgmOn = GameProgress.SeOn = GameProgress.HPFuzzy = 1;
    }
    // Records every left edge the panel takes while `action` runs.
    std::vector<int> lefts_during(void (*action)()) {
        // The list begins with the edge held before the action, which is why the expected lists
        // start with 0. The timer can look only while the action pauses and lets timers run, so an
        // edge replaced without a pause is never recorded.
        std::vector<int> lefts{ConfigWaku->Left};
        platform::Timer watch("watch");
        // Comparing with the last entry keeps one record per edge, however many ticks fall within
        // one step of the slide. The handler refers to the local list, so the timer must not
        // outlive this call.
        watch.handler = [&] { if (lefts.back() != ConfigWaku->Left) lefts.push_back(ConfigWaku->Left); };
        watch.Set_Interval(1);
        watch.Set_Enabled(true);
        action();
        watch.Set_Enabled(false);
        // The edge set after the last pause has no tick left to see it, so it is picked up here.
        if (lefts.back() != ConfigWaku->Left) lefts.push_back(ConfigWaku->Left);
        return lefts;
    }
};

TEST_F(Options, EveryControlSitsAtItsPlaceWithItsCaption) {
    // The table keeps two controls a line.
    // clang-format off
    struct Case { const char* name; int left, top, width, height; const char* caption; } cases[] = {
        {"Label1(2)", 0, 0, 121, 17, "現在のコンフィグ"}, {"Label1(0)", 8, 16, 97, 33, "キャラ名(8字)"},
        {"Opt_Name", 8, 32, 105, 22, ""},                  {"Label1(4)", 8, 56, 105, 17, "HPあいまい判定"},
        {"HPHard", 8, 72, 105, 17, "あり"},                {"Opt_BGM", 8, 96, 49, 17, "BGM"},
        {"Opt_SE", 64, 96, 56, 17, "SE"},                  {"Label1(1)", 8, 120, 89, 17, "歩行速度"},
        {"MsdSpd(0)", 8, 136, 57, 17, "速い"},             {"MsdSpd(1)", 8, 160, 57, 17, "そこそこ"},
        {"MsdSpd(2)", 8, 184, 57, 17, "おそめ"},           {"Command1", 80, 128, 25, 73, "閉じる"},
    };
    // clang-format on
    for (const Case& c : cases) {
        Control* control = Form1->Find(c.name);
        // Stops the test here, since the lines below go through the pointer.
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->parent, ConfigWaku) << c.name;
        EXPECT_EQ(control->Left, c.left) << c.name;
        EXPECT_EQ(control->Top, c.top) << c.name;
        EXPECT_EQ(control->Width, c.width) << c.name;
        EXPECT_EQ(control->Height, c.height) << c.name;
        EXPECT_EQ(control->Caption, c.caption) << c.name;
    }
    // This is the text the box is built with, not the ジャンヌ of the set-up: the character's name is
    // copied in only when the panel is shown.
    EXPECT_EQ(Opt_Name->Text, "さくや");
    EXPECT_EQ(ConfigWaku->BackColor, platform::Rgb(0, 0, 64));
    EXPECT_EQ(Label1[2]->ForeColor, 0xFFFFFFu);
    EXPECT_TRUE(Label1[2]->Font.bold);
    EXPECT_FALSE(ConfigWaku->Visible);
}

TEST_F(Options, OpeningAcceleratesInAndShowsTheSettings) {
    // Three settings differ from the set-up while sound effects stay on, so controls that merely
    // kept a fixed state would fail below.
    WalkSpeed = 15;
    GameProgress.BgmOn = 0;
    GameProgress.HPFuzzy = 0;
    std::vector<int> lefts = lefts_during(Options_Open);
    // -16 is the last edge set; the loop ends there without a pause, so no frame shows it.
    EXPECT_EQ(lefts, (std::vector<int>{0, -121, -116, -106, -91, -71, -46, 0}));
    EXPECT_TRUE(ConfigWaku->Visible);
    EXPECT_EQ(Busy, 0);
    EXPECT_EQ((std::vector<int>{MsdSpd[0]->Value, MsdSpd[1]->Value, MsdSpd[2]->Value}), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(Opt_BGM->Value, 0);
    EXPECT_EQ(Opt_SE->Value, 1);
    EXPECT_EQ(HPHard->Value, 0);
    EXPECT_EQ(Opt_Name->Text, "ジャンヌ");
    EXPECT_TRUE(Opt_Name->Has_Focus());
}

TEST_F(Options, AnOddWalkingSpeedSelectsNoButton) {
    // 7 is none of the three speeds the buttons stand for, so the sum of their values must be 0.
    WalkSpeed = 7;
    Options_Show();
    EXPECT_EQ(MsdSpd[0]->Value + MsdSpd[1]->Value + MsdSpd[2]->Value, 0);
    Options_Apply();
    EXPECT_EQ(WalkSpeed, 7) << "nothing selected leaves the speed alone";
}

TEST_F(Options, ClosingAppliesThenAcceleratesOut) {
    Options_Open();
    // The set-up has speed 10 and both switches on, so these clicks choose 5 and turn the switches
    // off. Nothing is stored until the close below.
    platform::Click_Control(*MsdSpd[0]);
    platform::Click_Control(*HPHard);
    platform::Click_Control(*Opt_SE);
    std::vector<int> lefts = lefts_during(Options_Close);
    // The steps grow by 5 as on the way in: 5, 10, 15, 20, 25, then 30 to -105. The final 0 is
    // where the edge is left once the panel is hidden.
    EXPECT_EQ(lefts, (std::vector<int>{0, -5, -15, -30, -50, -75, 0}));  // -105 is set without a pause
    EXPECT_FALSE(ConfigWaku->Visible);
    EXPECT_EQ(Busy, 0);
    EXPECT_EQ(WalkSpeed, 5);
    EXPECT_EQ(GameProgress.HPFuzzy, 0);
    EXPECT_EQ(GameProgress.SeOn, 0);
}

TEST_F(Options, EachSpeedButtonSetsItsSpeedAndIsSelectedAgainOnReopening) {
    // Each round picks another button than the round before, so a click without effect could not
    // pass on the old speed.
    for (int i : {2, 0, 1}) {
        Options_Open();
        platform::Click_Control(*MsdSpd[size_t(i)]);
        platform::Click_Control(*Command1);
        EXPECT_EQ(WalkSpeed, kWalkSpeeds[size_t(i)]);
        Options_Open();
        for (int j = 0; j < 3; ++j) EXPECT_EQ(MsdSpd[size_t(j)]->Value, j == i ? 1 : 0) << i;
        platform::Click_Control(*Command1);
    }
}

TEST_F(Options, EmptyNameBecomesAnnounAndIsShownOnReopening) {
    Options_Open();
    // Type_Text replaces what the box held, so an empty text clears it.
    platform::Type_Text(*Opt_Name, "");
    platform::Click_Control(*Command1);
    EXPECT_EQ(Chara[0].Name, "あんのうん");
    Options_Open();
    EXPECT_EQ(Opt_Name->Text, "あんのうん");
}

TEST_F(Options, TheNameBoxTakesAtMostEightCharacters) {
    Options_Open();
    platform::Type_Text(*Opt_Name, "あいうえおかきくけこ");
    EXPECT_EQ(Opt_Name->Text, "あいうえおかきく");
    // Committed IME text arrives as text events on the focused box; the ninth character is refused.
    platform::Type_Text(*Opt_Name, "さくら");
    platform::InputEvent committed;
    committed.type = platform::InputEvent::Type::Text;
    committed.text = "ちゃんです";
    platform::Route_Input(committed);
    // Three characters and five more fill the box exactly. The limit counts characters, not the
    // three bytes each kana takes in UTF-8.
    EXPECT_EQ(Opt_Name->Text, "さくらちゃんです");
    platform::Route_Input(committed);
    EXPECT_EQ(Opt_Name->Text, "さくらちゃんです");
    platform::Click_Control(*Command1);
    EXPECT_EQ(Chara[0].Name, "さくらちゃんです");
}

TEST_F(Options, NothingIsAppliedUntilThePanelCloses) {
    Options_Open();
    platform::Click_Control(*MsdSpd[2]);
    platform::Type_Text(*Opt_Name, "ルナ");
    // The panel is still open here, so the speed and name are those of the set-up.
    EXPECT_EQ(WalkSpeed, 10);
    EXPECT_EQ(Chara[0].Name, "ジャンヌ");
}

TEST_F(Options, MusicOffStopsAtOnceAndOnRestartsTheCurrentPiece) {
    Init_Sound();
    Bgm_Command(0, 0);
    Bgm_Command(3, 1);
    // The rest means something only if bgm3 is playing before the panel opens.
    ASSERT_EQ(platform::Media_Playing(), "bgm3");
    Options_Open();
    platform::Click_Control(*Opt_BGM);
    platform::Click_Control(*Command1);
    EXPECT_EQ(GameProgress.BgmOn, 0);
    EXPECT_EQ(platform::Media_Playing(), "");
    Options_Open();
    platform::Click_Control(*Opt_BGM);
    platform::Click_Control(*Command1);
    EXPECT_EQ(GameProgress.BgmOn, 1);
    EXPECT_EQ(platform::Media_Playing(), "bgm3");
    const auto& sent = platform::Media_Log().commands;
    // One play comes from Bgm_Command above, the other from the close that turned music on again.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "play bgm3 from 0"), 2) << "played again from its start";
}

TEST_F(Options, TheCloseButtonLetsTheWaitingOpeningGoOn) {
    Options_Open();
    // Set by hand after opening the panel, to put the opening in its waiting state without running
    // it.
    OpeningState = kOpeningOptions;
    platform::Click_Control(*Command1);
    EXPECT_EQ(OpeningState, kOpeningFinished);
    EXPECT_FALSE(ConfigWaku->Visible);
}

}  // namespace
