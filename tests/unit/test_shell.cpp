// The shell: new-game values, key state, the map timer's snapshot, the command line, text helpers.
#include <gtest/gtest.h>

#include "game_test.h"
#include "platform/cp932.h"
#include "platform/forms/events.h"
#include "shell/form1.h"
#include "core/battle_menu.h"
#include "core/input_state.h"
#include "core/program_state.h"
#include "core/progress_record.h"
#include "core/status_record.h"
#include "shell/host_options.h"
#include "shell/modules.h"
#include "shell/startup.h"
#include "core/text_util.h"

using Shell = test_support::GameTest;

// Game_Setting_Init alone fills the heroine, the second character and the progress record.
// EncounterLeft is checked as a range, 10 to 100 inclusive, so a test that needs a certain
// countdown must set its own.
TEST_F(Shell, NewGameValues) {
    Game_Setting_Init();
    const StatusRecord& h = Chara[0];
    EXPECT_EQ(h.Name, "ジャンヌ");
    EXPECT_EQ(h.Level, 1);
    EXPECT_EQ(h.HP, 50);
    EXPECT_EQ(h.MaxHP, 50);
    EXPECT_EQ(h.WP, 15);
    EXPECT_EQ(h.MaxWP, 15);
    EXPECT_EQ(h.Ofe, 9);
    EXPECT_EQ(h.Def, 4);
    EXPECT_EQ(h.NextExp, 10);
    EXPECT_EQ(h.NextExpBase, 10);
    EXPECT_EQ(h.Attacks, 1);
    EXPECT_EQ(Chara[1].Name, "兵士A");
    const GameProgressRecord& g = GameProgress;
    EXPECT_EQ(g.Stage, 1);
    EXPECT_EQ(g.Floor, 1);
    EXPECT_EQ(g.PosX, 7);
    EXPECT_EQ(g.PosY, 3);
    EXPECT_EQ(g.ViewX, -10);
    EXPECT_EQ(g.TileSize, 40);
    EXPECT_EQ(g.ViewSpan, 6);
    EXPECT_EQ(g.RegenEvery, 7);
    EXPECT_EQ(g.HPFuzzy, 1);
    EXPECT_EQ(g.BgmOn, 1);
    EXPECT_EQ(g.SeOn, 1);
    EXPECT_GE(g.EncounterLeft, 10);
    EXPECT_LE(g.EncounterLeft, 100);
    EXPECT_EQ(WalkSpeed, 10);
    EXPECT_EQ(SkillCursor, 1);
    EXPECT_EQ(CrLf, "\r\n");
}

// Arrow codes go to ArrowKey and LastArrow, other codes to KeyCode, so pressing Q while 39 is held
// leaves the held arrow alone.
TEST_F(Shell, ArrowKeysAreHeldOtherKeysRecorded) {
    Form_KeyDown(39, 0);
    EXPECT_EQ(ArrowKey, 39);
    EXPECT_EQ(GameProgress.LastArrow, 39);
    Form_KeyDown('Q', 0);
    EXPECT_EQ(KeyCode, 'Q');
    EXPECT_EQ(ArrowKey, 39);
    // Set by hand, since no map timer runs here to start a walk.
    ButtonOn = 39;
    Form_KeyUp('Q', 0);  // releasing any key ends a walk, but only an arrow clears the arrow
    EXPECT_EQ(ButtonOn, 0);
    EXPECT_EQ(ArrowKey, 39);
    Form_KeyUp(39, 0);
    EXPECT_EQ(ArrowKey, 0);
}

TEST_F(Shell, MapTimerDropsKeysPressedWhileInputIsRefused) {
    struct Case { const char* why; int lock, encounter, busy; };
    // Each case trips one condition and keeps the other two at values that let input through: lock
    // 0, a nonzero countdown, busy 0.
    const Case cases[] = {{"a step scrolls", 1, 50, 0}, {"a battle is due", 0, 0, 0}, {"a panel is busy", 0, 50, 1}};
    for (const Case& c : cases) {
        GameProgress.InputLock = c.lock;
        GameProgress.EncounterLeft = c.encounter;
        Busy = c.busy;
        // Both keys are set again for each case because the timer clears them in the first two; a
        // zero afterwards is then the timer's doing.
        ArrowKey = 38;
        KeyCode = 'M';
        Timer3_Timer();
        if (c.busy) {
            EXPECT_EQ(KeyCode, 'M') << c.why << ": a busy panel leaves the keys alone";
        } else {
            EXPECT_EQ(KeyCode, 0) << c.why;
            EXPECT_EQ(ArrowKey, 0) << c.why;
            EXPECT_EQ(ButtonOn, 0) << c.why << ": no walk starts";
        }
    }
}

TEST_F(Shell, MapTimerStartsAWalkWithTheHeldArrow) {
    Game_Setting_Init();  // floor 1, the heroine at (7, 3) with floor below her
    // A fixed nonzero countdown, since at 0 a battle is due and the timer would drop the arrow
    // instead of walking.
    GameProgress.EncounterLeft = 50;
    ArrowKey = 40;
    // The arrow is let go during the first step: she takes that step and stops.
    platform::Timer release("Release");
    // The handler runs while Timer3_Timer is still inside the walk, so the key release arrives in
    // mid-step. It turns its own timer off, so the release comes once.
    release.handler = [&] {
        Form_KeyUp(40, 0);
        release.Set_Enabled(false);
    };
    release.Set_Interval(100);
    release.Set_Enabled(true);
    // The release timer must already be running here: this call returns only when the walk is
    // over. One step down takes her from (7, 3) to (7, 4).
    Timer3_Timer();
    EXPECT_EQ(ArrowKey, 0);
    EXPECT_EQ(GameProgress.PosX, 7);
    EXPECT_EQ(GameProgress.PosY, 4);
    EXPECT_EQ(GameProgress.Steps, 1);
}

// Host options and their values are taken out wherever they stand; the single-dash words left
// over, -m and -w, are joined by a space in their order.
TEST(HostOptions, SplitsHostOptionsFromTheGameCommandLine) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(Parse_Host_Options({"--headless", "--script", "a.vscn", "-m", "--seed", "7", "-w"}, o, error));
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "a.vscn");
    EXPECT_TRUE(o.has_seed);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.command_line, "-m -w");
}

// Without --input the field stays empty, and --input may come before --autoplay, so the pair can
// only be judged once the whole line is read.
TEST(HostOptions, TheAutoplayerPlaysByKeysOrByPad) {
    struct Case { std::vector<std::string> args; std::string input; };
    const Case cases[] = {{{"--autoplay"}, ""}, {{"--autoplay", "--input", "keys"}, "keys"}, {{"--input", "pad", "--autoplay"}, "pad"}};
    for (const Case& c : cases) {
        HostOptions o;
        std::string error;
        ASSERT_TRUE(Parse_Host_Options(c.args, o, error)) << error;
        EXPECT_EQ(o.input, c.input);
        EXPECT_TRUE(o.autoplay);
    }
}

// Refused are missing values, a seed that is no number, scales 0 and 9, an unknown double-dash
// option, an input other than keys or pad, and --input without --autoplay. Each refusal must also
// leave an error text.
TEST(HostOptions, BadValuesAreRefused) {
    const std::vector<std::vector<std::string>> bad = {
        {"--seed"}, {"--seed", "x"}, {"--scale", "0"}, {"--scale", "9"}, {"--bogus"}, {"--script", "a"},
        {"--autoplay", "--input"}, {"--autoplay", "--input", "mouse"}, {"--input", "keys"}};
    for (const auto& args : bad) {
        HostOptions o;
        std::string error;
        EXPECT_FALSE(Parse_Host_Options(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(ShiftJis, RoundTripsTheGameCharacterSet) {
    const std::string texts[] = {"ジャンヌ", "\\ｎ", "～", "①", "あいうABC 123", "閉じる「」、。"};
    for (const std::string& t : texts) EXPECT_EQ(platform::From_Sjis(platform::To_Sjis(t)), t) << t;
    // Four katakana at two bytes each.
    EXPECT_EQ(platform::To_Sjis("ジャンヌ").size(), 8u);
    EXPECT_EQ(platform::To_Sjis("\\"), "\\");  // code page 932 keeps the backslash
    EXPECT_EQ(platform::To_Sjis("～"), "\x81\x60");
}

TEST(TextUtil, CountsCharactersNotBytes) {
    EXPECT_EQ(Len("ジャンヌA"), 5);
    // Positions count from 1: start 2, length 2 gives the second and third characters. A start
    // past the end gives an empty text.
    EXPECT_EQ(Mid("ジャンヌA", 2, 2), "ャン");
    EXPECT_EQ(Mid("abc", 4), "");
    EXPECT_EQ(Right("ジャンヌ", 1), "ヌ");
    // "*001," fills positions 1 to 5, so the match starts at 6; 0 is left free to mean not found.
    EXPECT_EQ(InStr("*001,*006,", "*006"), 6);
    EXPECT_EQ(InStr("abc", "z"), 0);
}

TEST(TextUtil, LeadingNumberAndRounding) {
    // Leading spaces and a sign are accepted, reading stops at the first character that is no
    // digit, and a text with no number in front gives 0.
    const std::pair<const char*, int64_t> numbers[] = {
        {"005-", 5}, {"003\r\n", 3}, {"*001", 0}, {"  -12x", -12}, {"", 0}, {"+7", 7}};
    for (auto [text, want] : numbers) EXPECT_EQ(Leading_Number(text), want) << text;
    // Halves go to the even neighbour: 2.5 down to 2, 3.5 up to 4, 99.5 up to 100.
    const std::pair<double, int64_t> rounds[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.4, 2}, {99.5, 100}};
    for (auto [v, want] : rounds) EXPECT_EQ(Round_Even(v), want) << v;
    // Zero and positive numbers keep a space where the minus sign would stand.
    EXPECT_EQ(Signed_Text(5), " 5");
    EXPECT_EQ(Signed_Text(0), " 0");
    EXPECT_EQ(Signed_Text(-5), "-5");
    EXPECT_EQ(Width_Field("12", 4), "  12");
    EXPECT_EQ(Three_Digits(6), "006");
    // Longer numbers keep their first three digits, so 1234 loses its last one.
    EXPECT_EQ(Three_Digits(1234), "123");
}
