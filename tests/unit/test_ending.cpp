// The ending: the map fade, the roll's text and steps, the sky scene and the final screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "game_test.h"
#include "effects/effect_table.h"
#include "gfx/pictures.h"
#include "platform/clock.h"
#include "platform/forms/events.h"
#include "platform/files.h"
#include "platform/language.h"
#include "platform/resources.h"
#include "platform/text.h"
#include "scenes/ending.h"
#include "scenes/opening.h"
#include "shell/form1.h"
#include "core/input_state.h"
#include "core/progress_record.h"
#include "core/status_record.h"
#include "shell/modules.h"
#include "core/text_util.h"
#include "core/wait.h"

namespace {

// Where the drawing is tested, a panel pixel of exactly this colour counts as bare sky. Several
// tests set it as BackColor before Cls(), so that anything drawn afterwards stands out against it.
constexpr platform::Colour kSky = platform::Rgb(180, 255, 255);

// Only exact matches count, so a pixel blended at a letter's edge is left out. The ranges exclude
// x + w and y + h.
int count_colour(const platform::Surface& s, int x, int y, int w, int h, platform::Colour c) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (s.pixel(i, j) == int64_t(c)) ++n;
    return n;
}

// Each roll entry ends with the two characters \m, so the number of marks is the number of
// entries: "A\mB C\m" gives 2. The search goes on 2 characters after a hit, past the whole mark.
int count_marks(const std::string& s) {
    int n = 0;
    for (size_t at = s.find("\\m"); at != std::string::npos; at = s.find("\\m", at + 2)) ++n;
    return n;
}

// Puts the pictures and the heroine's name in place before each test, since the figures are drawn
// from the CG strips and the roll names her. Tests then either let Timer6 drive the ending or hold
// it and call the steps themselves.
struct Ending : test_support::GameDataTest {
    void SetUp() override {
        GameDataTest::SetUp();
        Load_All_Pictures();
        Chara[0].Name = "ミナ";
    }
    // The ending started, with its timer held so that the test drives the steps.
    void start_held() {
        // Ending_Start() leaves Timer6 switched on, so the timer can only be held after the call.
        // Left running, it could add steps of its own between those the test counts.
        Ending_Start();
        Timer6.Set_Enabled(false);
    }
    int panel_w() const { return Status->Width; }
    int panel_h() const { return Status->Height; }
};

}  // namespace

TEST(Credits, ReadsEntriesAndTheFinalLine) {
    struct Case { const char* text; const char* staff; const char* final_line; const char* problem; };
    // The rows cover, in order: CRLF ends with a comment and a blank line dropped; LF ends with
    // only the first line after [final] kept; a missing [final], where the staff survives; empty
    // text; and a line that itself contains \m, which is dropped and reported because the mark
    // would split it into two entries.
    const Case cases[] = {
        {"# note\r\n\r\nA\r\nB C\r\n[final]\r\n(C) X\r\n", "A\\mB C\\m", "(C) X", ""},
        {"A\nB\n[final]\nfirst\nsecond\n", "A\\mB\\m", "first", ""},
        {"A\r\n", "A\\m", "", "[final]"},
        {"", "", "", "no staff"},
        {"A\\mB\r\nC\r\n[final]\r\nZ\r\n", "C\\m", "Z", "\\m"},
    };
    for (const Case& c : cases) {
        Credits got = Parse_Credits(c.text);
        EXPECT_EQ(got.staff, c.staff) << c.text;
        EXPECT_EQ(got.final_line, c.final_line) << c.text;
        // The problem is matched by a fragment, so the message may be worded freely as long as it
        // names the cause. An empty fragment means that no problem at all may be reported.
        if (*c.problem) {
            EXPECT_NE(got.problem.find(c.problem), std::string::npos) << c.text << ": " << got.problem;
        } else {
            EXPECT_EQ(got.problem, "") << c.text;
        }
    }
}

TEST(Credits, TheGameCreditsFitTheRollAndTheLastScreen) {
    std::string font_error;
    ASSERT_TRUE(platform::Init_Fonts(font_error)) << font_error;
    Credits c = Parse_Credits(platform::Resource_Text("credits"));
    EXPECT_EQ(c.problem, "");
    EXPECT_EQ(c.staff.rfind("スタッフ\\m", 0), 0u) << "the staff section opens with its heading";
    EXPECT_NE(c.staff.find("\\mスペシャルサンクス\\m"), std::string::npos);
    ASSERT_FALSE(c.final_line.empty());
    // The final screen's test looks for the credit line from x 20 on, hence the 20 taken off: the
    // line may be at most 333 pixels wide in the default font.
    EXPECT_LE(platform::Text_Width(c.final_line, platform::FontSpec{}), 353 - 20);
}

TEST_F(Ending, RollTextStartsWithTheCastAndTheChosenName) {
    std::string roll = Build_Roll_Text("ミナ");
    // rfind() with position 0 tests for a prefix. The staff heading right after the cast shows
    // that the credits resource is joined on with no empty entry between.
    EXPECT_EQ(roll.rfind("キャスト\\m主人公：ジャンヌ(ミナ)\\m敵キャラ色々\\mスタッフ\\m", 0), 0u) << roll;
    EXPECT_EQ(Right(roll, 2), "\\m") << "the last entry is followed by the mark too";
}

TEST_F(Ending, StartFadesTheMapOutAndShowsThePanel) {
    Form1->Image.clear(0xC080FF);
    Fie_Status->Show();
    // Ending_Start() returns only when the fade is over, so the picture is sampled by a second
    // timer that fires during its waits. 239 steps of 25 ms last 5975 ms, room for about 11
    // samples at 500 ms; asking for 8 leaves some slack.
    platform::Timer probe("Probe");
    std::vector<int64_t> samples;
    probe.handler = [&] { samples.push_back(Form1->Image.pixel(100, 100)); };
    probe.Set_Interval(500);
    probe.Set_Enabled(true);
    uint32_t start = platform::Tick();
    Ending_Start();
    probe.Set_Enabled(false);
    EXPECT_GE(platform::Tick() - start, 239u * 25) << "239 fade steps of 25 ms";
    ASSERT_GE(samples.size(), 8u);
    // This needs every step to be ANDed into what the previous one left. Taken from the first
    // picture each time, a channel of 0xC0 would give 0x80 under grey 0x8B but 0x40 under the
    // later 0x77, a bit the sample before did not have.
    for (size_t i = 1; i < samples.size(); ++i) {
        // AND with a falling grey: no channel ever gains a bit.
        EXPECT_EQ(samples[i] & ~samples[i - 1], 0) << "sample " << i;
    }
    EXPECT_NE(samples.front(), 0);
    EXPECT_EQ(Form1->Image.pixel(100, 100), 0);
    EXPECT_EQ(Form1->Image.pixel(352, 260), 0);
    EXPECT_EQ(Fie_Status->ForeColor, 0x000000u) << "the field status greys out with the map";
    EXPECT_EQ(EndingState, 1);
    EXPECT_TRUE(Timer6.Enabled());
    EXPECT_TRUE(Status->Visible);
    EXPECT_EQ(Status->Left, 0);
    EXPECT_TRUE(Status->Has_Focus());
    EXPECT_EQ(Busy, 0);
    EXPECT_EQ(GameProgress.InputLock, 1);
    EXPECT_EQ(RollStart, 1);
    EXPECT_EQ(RollX, -10 * Len(RollText));
    EXPECT_NE(RollText.find("主人公：ジャンヌ(ミナ)"), std::string::npos);
    // A layer is a string with five characters per figure, the first four being its slot number in
    // Effect. A length of 5 therefore means exactly one figure.
    EXPECT_EQ(SpriteLayers[0].size(), 5u) << "the first figure of the procession";
    int slot = std::atoi(SpriteLayers[0].substr(0, 4).c_str());
    EXPECT_EQ(Effect[size_t(slot)].Kind, 80);
    EXPECT_EQ(Effect[size_t(slot)].X, 60);
    EXPECT_EQ(Effect[size_t(slot)].Y, 60);
    EXPECT_EQ(Effect[size_t(slot)].Strip, 22);
}

TEST_F(Ending, EachEntryLeavesThePanelBeforeTheNextComesIn) {
    Status->Cls();
    RollText = Build_Roll_Text("ミナ");
    RollStart = 1;
    RollX = -10 * Len(RollText);
    EndingState = 1;
    // Past step 100 the band has its full 25 pixels, so its growth plays no part in this test.
    EndingTicks = 200;
    std::vector<std::string> entries;
    std::vector<int> steps_shown;
    for (int step = 0; step < 20000 && EndingState == 1; ++step) {
        std::string before = RollLine;
        int start = RollStart;
        Step_Roll();
        // The step that finds no further entry changes the state, and it must not be counted as a
        // step of the last entry.
        if (EndingState != 1) break;
        if (RollStart != start) {  // a new entry came in at the right edge
            // A step draws at RollX and then takes 4 off, so an entry drawn at panel_w() already
            // reads 4 less here.
            EXPECT_EQ(RollX, panel_w() - 4);
            entries.push_back(RollLine);
            steps_shown.push_back(0);
        }
        // This relies on the very first step bringing an entry in, which the far negative RollX
        // set above brings about.
        ++steps_shown.back();
    }
    EXPECT_EQ(EndingState, 5);
    ASSERT_EQ(int(entries.size()), count_marks(RollText));
    EXPECT_EQ(entries[0], "キャスト");
    EXPECT_EQ(entries[1], "主人公：ジャンヌ(ミナ)");
    for (size_t i = 0; i < entries.size(); ++i) {
        // The + 3 rounds the division up, as a last partial step still counts. On a panel 353
        // wide, a four-character entry needs (353 + 60 + 3) / 4 = 104 steps.
        int n = Len(entries[i]);
        // From the right edge to 15 px per character past the left edge, 4 px a step.
        int expected = (panel_w() + 15 * n + 3) / 4;
        EXPECT_EQ(steps_shown[i], expected) << entries[i];
    }
}

// In a language of words an entry is narrower than its characters counted full-width: the next
// entry comes in as soon as the last one's letters have left, not after seconds of an empty band.
TEST_F(Ending, InEnglishTheBandIsNeverLeftEmptyBetweenEntries) {
    std::string error;
    ASSERT_TRUE(platform::Set_Language("en", error)) << error;
    Status->BackColor = kSky;
    Status->Cls();
    RollText = Build_Roll_Text("Mina");
    RollStart = 1;
    RollX = -10 * Len(RollText);
    EndingState = 1;
    EndingTicks = 200;
    int entries = 0, empty_steps = 0;
    for (int step = 0; step < 20000 && EndingState == 1; ++step) {
        int start = RollStart;
        Step_Roll();
        if (EndingState != 1) break;
        if (RollStart != start) ++entries;
        // The letters are the white in the bottom 25 rows, so a count of 0 means that no part of
        // an entry is on the band.
        if (count_colour(Status->Image, 0, panel_h() - 25, panel_w(), 25, 0xFFFFFF) == 0) ++empty_steps;
    }
    // The language is a global setting that outlives this test, and other tests compare Japanese
    // texts, so it is put back before the results are checked.
    platform::Set_Language(platform::kJapanese, error);
    EXPECT_EQ(EndingState, 5);
    EXPECT_EQ(entries, count_marks(RollText));
    // A step as the last letter's blank side leaves, one as the next entry's first comes in.
    EXPECT_LE(empty_steps, 2 * entries) << "the band stays empty between two entries";
}

TEST_F(Ending, TheEntryIsPrintedInWhiteOnTheBand) {
    Status->BackColor = kSky;
    Status->Cls();
    RollText = "キャスト\\m";
    RollLine = "";
    RollX = 0;
    RollStart = 1;
    EndingState = 1;
    EndingTicks = 200;
    // With the entry coming in on the first step, the thirtieth draws it 29 * 4 = 116 pixels in
    // from the right edge, far enough for its first letters to show.
    for (int i = 0; i < 30; ++i) Step_Roll();
    int x = RollX + 4;  // where it was drawn last
    EXPECT_GT(count_colour(Status->Image, x, panel_h() - 20, 60, 16, 0xFFFFFF), 0);
    EXPECT_EQ(count_colour(Status->Image, 0, panel_h() - 25, x, 25, 0x000000), x * 25) << "black band left of it";
}

TEST_F(Ending, TheBandGrowsToTwentyFivePixels) {
    struct Case { int ticks, band; };
    // The height is a quarter of the step, cut to a whole number and capped at 25: step 99 gives
    // 24, step 100 gives 25.
    const Case cases[] = {{4, 1}, {40, 10}, {99, 24}, {100, 25}, {300, 25}};
    for (const Case& c : cases) {
        Status->BackColor = kSky;
        Status->Cls();
        RollText = "A\\m";
        RollLine = "";
        RollX = 0;
        RollStart = 1;
        EndingState = 1;
        EndingTicks = c.ticks;
        Step_Roll();
        // The black rows are counted upwards in column 0, which the text, just entering at the
        // right, has not reached. The sky colour above the band ends the count.
        int rows = 0;
        while (rows < panel_h() && Status->Image.pixel(0, panel_h() - 1 - rows) == 0) ++rows;
        EXPECT_EQ(rows, c.band) << "step " << c.ticks;
    }
}

TEST_F(Ending, BackgroundCountersWrap) {
    struct Case { std::array<int32_t, 3> before, after; };
    // The first two counters go back to 0 and are lowered in the same call, so -140 and -96 are
    // both followed by -1. The third rests on 0 for one call after -20, which makes its cycle 21
    // calls long.
    const Case cases[] = {
        {{0, 0, 0}, {-1, -1, -1}},
        {{-139, -95, -19}, {-140, -96, -20}},
        {{-140, -96, -20}, {-1, -1, 0}},
    };
    for (const Case& c : cases) {
        EndScroll = c.before;
        Draw_Ending_Background();
        EXPECT_EQ(EndScroll, c.after) << "from " << c.before[0] << "," << c.before[1] << "," << c.before[2];
    }
}

TEST_F(Ending, ThePictureRowDriftsOnePixelRightPerStep) {
    Draw_Ending_Background();
    platform::Surface before = Status->Image;
    Draw_Ending_Background();
    const int y = 200;  // through the row, below the figures and above the band
    int colours = 0;
    for (int x = 0; x + 1 < panel_w(); ++x) {
        EXPECT_EQ(Status->Image.pixel(x + 1, y), before.pixel(x, y)) << "x " << x;
        if (before.pixel(x, y) != int64_t(kSky)) ++colours;
    }
    // Without this, a row of plain sky would pass the comparison above without showing any
    // movement.
    EXPECT_GT(colours, 0) << "the row's picture shows at y " << y;
}

TEST_F(Ending, ThePanelFadesInOverAHundredSteps) {
    start_held();
    // (340, 20) stays sky: no picture and no figure comes there in the first steps.
    struct Case { int step; platform::Colour seen; };
    // The mask is 255 * step / 100 cut to a whole number: 2, 127 and 252 for steps 1, 50 and 99.
    // ANDed with the sky's red of 180, step 50 gives 52. The steps must be listed in rising order,
    // as one ending runs through them all.
    const Case cases[] = {{1, kSky & platform::Rgb(2, 2, 2)}, {50, kSky & platform::Rgb(127, 127, 127)},
                          {99, kSky & platform::Rgb(252, 252, 252)}, {100, kSky}, {150, kSky}};
    for (const Case& c : cases) {
        while (EndingTicks < c.step) Ending_Step();
        EXPECT_EQ(Status->Image.pixel(340, 20), int64_t(c.seen)) << "step " << c.step;
    }
}

TEST_F(Ending, TheFiguresComeAtTheirSteps) {
    Status->BackColor = kSky;
    Status->Cls();
    Spawn_Walker(0, 60, 60);
    std::vector<int> came;  // the step each new figure kind showed up
    int kinds_seen = 1;
    for (int step = 1; step <= 1400; ++step) {
        Draw_Procession();
        int kinds = 0;
        // Kinds 80 to 83 become 1 to 4 and the highest one counts, so a later figure is noticed
        // even if an earlier one has left its slot.
        for (const EffectObject& e : Effect)
            if (e.Kind >= 80 && e.Kind <= 83) kinds = std::max(kinds, e.Kind - 79);
        if (kinds > kinds_seen) {
            came.push_back(step);
            kinds_seen = kinds;
        }
    }
    ASSERT_EQ(came.size(), 3u);
    const int expected[] = {300, 800, 1300};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(came[size_t(i)], expected[i], 3) << "figure " << i + 2;
}

TEST_F(Ending, FiguresFollowTheirRules) {
    const int w = Status->Width;
    Status->Cls();
    int first = Spawn_Walker(0, 60, 60);
    for (int step = 0; step < 300; ++step) Draw_Procession();
    EXPECT_EQ(Effect[size_t(first)].X, 60) << "it marks time first";
    for (int step = 0; step < 200; ++step) Draw_Procession();
    const EffectObject& a = Effect[size_t(first)];
    EXPECT_NEAR(a.X, 60 + 80, 1) << "then steps about 80 pixels aside";
    EXPECT_EQ(a.VX, 0);
    // The procession itself spawns the second figure, in a slot the test is not told, so it is
    // found by its kind. The -1 stops the test before it is used as an index.
    int second = -1;
    for (int s = 0; s < kEffectSlots; ++s)
        if (Effect[size_t(s)].Kind == 81) second = s;
    ASSERT_GE(second, 0);
    EXPECT_NEAR(Effect[size_t(second)].X, w - 160, 2) << "the second comes 80 steps in from the right";
    EXPECT_EQ(Effect[size_t(second)].Frame, 3);
    EXPECT_EQ(Effect[size_t(second)].Y, 60);
}

TEST_F(Ending, TheLastFigureDriftsDownAndLeaves) {
    const int w = Status->Width;
    Status->Cls();
    int slot = Spawn_Walker(3, w, 10);
    int steps = 0;
    while (Effect[size_t(slot)].Kind == 83 && steps < 1000) {
        Draw_Procession();
        ++steps;
    }
    // It starts at x w and goes at -60, a way of w + 60 pixels. The cap of 1000 steps ends the
    // loop should it never leave.
    EXPECT_NEAR(steps, (w + 60) / 2, 2) << "two pixels a step until x -60";
    EXPECT_EQ(Effect[size_t(slot)].Kind, 0) << "its slot is free again";
    EXPECT_EQ(SpriteLayers[0], "") << "and it is off its layer";
}

TEST_F(Ending, TheLastFigureSinksAPixelEveryTenSteps) {
    Status->Cls();
    int slot = Spawn_Walker(3, 300, 10);
    for (int step = 0; step < 100; ++step) Draw_Procession();
    EXPECT_NEAR(Effect[size_t(slot)].Y, 20, 1);
    // A hundred calls make only 99 moves, since the first leaves the figure where it was spawned:
    // 300 - 198 = 102.
    EXPECT_EQ(Effect[size_t(slot)].X, 300 - 2 * 99);
}

TEST_F(Ending, AFigureIsDrawnWithItsMask) {
    // Find a coloured pixel of frame 0 of the strip and look for it on the panel.
    const platform::Surface& strip = CG[22]->Image;
    int fx = -1, fy = -1;
    for (int y = 0; y < 40 && fx < 0; ++y)
        for (int x = 0; x < 40; ++x)
            if (strip.pixel(x, y) > 0) { fx = x; fy = y; break; }
    ASSERT_GE(fx, 0) << "picture 700 has a figure in frame 0";
    Status->BackColor = kSky;
    Status->Cls();
    Spawn_Walker(0, 60, 60);
    Draw_Procession();
    EXPECT_EQ(Status->Image.pixel(60 + fx, 60 + fy), strip.pixel(fx, fy));
    int transparent_x = -1;
    // Black in the strip means transparent, so the sky must still show at such a pixel. The check
    // is skipped if the top row of the frame has none.
    for (int x = 0; x < 40 && transparent_x < 0; ++x)
        if (strip.pixel(x, 0) == 0) transparent_x = x;
    if (transparent_x >= 0) {
        EXPECT_EQ(Status->Image.pixel(60 + transparent_x, 60), int64_t(kSky));
    }
}

TEST_F(Ending, AFullTableSpawnsNoFigure) {
    // A slot is free only while its Kind is 0, so any other value fills the table. The refused
    // figure must not leave an entry in the layer either.
    for (EffectObject& e : Effect) e.Kind = 1;
    EXPECT_EQ(Spawn_Walker(1, 10, 10), -1);
    EXPECT_EQ(SpriteLayers[0], "");
}

TEST_F(Ending, KeysDoNothingDuringTheEnding) {
    start_held();
    for (int i = 0; i < 5; ++i) Ending_Step();
    // Enter, Escape, Q, Up and Down: none may close or move the panel, start the opening or take
    // the ending out of its roll.
    for (int key : {13, 27, int('Q'), 38, 40}) {
        Status_KeyDown(key, 0);
        EXPECT_TRUE(Status->Visible) << "key " << key;
        EXPECT_EQ(Status->Left, 0);
        EXPECT_EQ(OpeningState, kOpeningNotRunning);
        EXPECT_EQ(EndingState, 1);
    }
}

TEST_F(Ending, TheRollEndsOnTheFinalScreenWhichStays) {
    Ending_Start();
    // The timer is not held here, so the waits let it run through the roll and the sky scene by
    // itself. The cap keeps an ending that never reaches state 6 from hanging the test.
    for (int i = 0; i < 1000 && EndingState != 6; ++i) Wait(1000);
    ASSERT_EQ(EndingState, 6);
    EXPECT_EQ(Left(PicTable[30].PicId, 4), "1019");
    const platform::Surface& panel = Status->Image;
    const platform::Surface& picture = CG[30]->Image;
    // The picture lies 15 pixels below the panel's top, so each of its points is looked up 15 rows
    // further down.
    for (auto [x, y] : {std::pair{10, 10}, {180, 90}, {340, 170}})
        EXPECT_EQ(panel.pixel(x, 15 + y), picture.pixel(x, y)) << x << "," << y;
    const int h = panel_h();
    EXPECT_GT(count_colour(panel, 20, h - 60, 100, 16, 0xFFFFFF), 0) << "The End...";
    EXPECT_GT(count_colour(panel, 20, h - 40, 150, 16, 0xFFFFFF), 0) << "the credit line";
    EXPECT_EQ(panel.pixel(345, h - 5), 0) << "the rest of the panel is dark";
    // Kept to compare every pixel after a press of Enter and three more seconds: neither the key
    // nor a timer may redraw anything.
    platform::Surface shown = panel;
    Status_KeyDown(13, 0);
    Wait(3000);
    EXPECT_EQ(EndingState, 6);
    EXPECT_TRUE(Status->Visible);
    EXPECT_TRUE(std::equal(shown.data(), shown.data() + size_t(shown.width()) * size_t(shown.height()),
                           Status->Image.data()))
        << "the final screen stays as it is";
}
