// The title screen and the start menu: counters, blinking prompt, keys, wipe and hand-over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "game_test.h"
#include "gfx/pictures.h"
#include "platform/clock.h"
#include "platform/forms/events.h"
#include "platform/files.h"
#include "platform/forms/msgbox.h"
#include "platform/text.h"
#include "scenes/opening.h"
#include "shell/form1.h"
#include "core/input_state.h"
#include "core/progress_record.h"
#include "core/status_record.h"
#include "shell/modules.h"

namespace {

// Counts the pixels of the rectangle that have exactly this colour. A blended shade does not
// count, so the tests ask whether text is there by its pure white pixels.
int count_colour(const platform::Surface& s, int x, int y, int w, int h, platform::Colour c) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (s.pixel(i, j) == int64_t(c)) ++n;
    return n;
}

constexpr platform::Colour kWhite = 0xFFFFFF;

struct Opening : test_support::GameDataTest {
    void SetUp() override {
        GameDataTest::SetUp();
        // Tests here compare against CG[16] or paint over it, so the pictures must be loaded
        // before a test's body runs.
        Load_All_Pictures();
    }
    // The menu, as the wipe leaves it.
    void open_menu() {
        // Opening_Start sets the state to the title, so the menu state must be set after it. The
        // step then draws the menu without the wipe having run.
        Opening_Start();
        OpeningState = kOpeningMenu;
        Opening_Step();
    }
    static constexpr int kMenuX = 102;  // 353 / 2 - 75 = 101.5, stored as the even neighbour
};

// Answers every message box the way Escape does (OK, or No to a question) and keeps its text.
struct BoxAnswerer {
    // A box holds up the call that opened it until it is answered, so the answer has to come from
    // a timer that runs meanwhile. The object must therefore exist before the key that brings the
    // box.
    platform::Timer timer{"Answer"};
    std::vector<std::string> texts;
    BoxAnswerer() {
        // The handler keeps a pointer to this object, so the object must stay where it was built;
        // a copy's timer would still fill the first one's texts.
        timer.handler = [this] {
            if (!platform::Msg_Open()) return;
            // The text is read first, because the key answers the box.
            texts.push_back(platform::Msg_Text());
            platform::Msg_Key(platform::keys::Escape);
        };
        timer.Set_Interval(10);
        timer.Set_Enabled(true);
    }
};

// A program folder of its own, with or without a save file.
struct ScratchFolder {
    std::filesystem::path dir;
    explicit ScratchFolder(bool with_save) {
        // The process id keeps test programs running side by side out of each other's folder;
        // whatever an earlier process with the same id left there is removed first.
        dir = std::filesystem::temp_directory_path() / ("veldran_opening_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before the game is pointed at the folder.
        if (with_save) std::ofstream(dir / "savedata.svd", std::ios::binary) << "not a real save";
        platform::Set_Program_Folder(dir.string());
    }
    ~ScratchFolder() { std::filesystem::remove_all(dir); }
};

}  // namespace

TEST_F(Opening, StartPutsTheTitlePanelOverTheWindow) {
    // A caption is put in first, so that finding it empty below shows that Opening_Start cleared
    // it.
    Status_000[0]->Caption = "ステータス";
    Opening_Start();
    EXPECT_EQ(OpeningState, kOpeningTitle);
    EXPECT_TRUE(Status->Visible);
    EXPECT_EQ(Status->Left, 0);
    EXPECT_EQ(Status->Top, 0);
    EXPECT_TRUE(Status->Has_Focus());
    EXPECT_EQ(Status->BackColor, 0x000000u);
    EXPECT_EQ(SavedBackColor, 0x000080) << "the panel's navy is kept for afterwards";
    EXPECT_EQ(GameProgress.InputLock, 1);
    EXPECT_EQ(Busy, 0);
    EXPECT_EQ(NewGameChosen, 0) << "only the menu decides whether the new-game scene plays";
    EXPECT_EQ(Status_000[0]->Caption, "");
    EXPECT_FALSE(Command3[0]->Visible);
}

TEST_F(Opening, TitleCountersWrap) {
    struct Case { std::array<int32_t, 3> before, after; };
    // The first two counters go from 140 and 280 back to 1, the third from 20 back to 0. The third
    // thus runs through 21 values, 0 to 20, the length of the prompt's blinking cycle tested
    // below.
    const Case cases[] = {
        {{0, 0, 0}, {1, 1, 1}},
        {{139, 279, 19}, {140, 280, 20}},
        {{140, 280, 20}, {1, 1, 0}},
    };
    Opening_Start();
    for (const Case& c : cases) {
        TitleScroll = c.before;
        EXPECT_FALSE(Opening_Step());
        EXPECT_EQ(TitleScroll, c.after) << "from " << c.before[0] << "," << c.before[1] << "," << c.before[2];
    }
}

TEST_F(Opening, BricksScrollTwoPixelsPerStep) {
    Opening_Start();
    const platform::Surface& brick = CG[16]->Image;
    for (int scroll : {0, 10, 50}) {
        // Both scroll counters get the same value. The pixels expected below use that value and
        // not the one the step counts on to, so the step must draw before it counts.
        TitleScroll = {scroll, scroll, 0};
        Opening_Step();
        // At scroll 10 the top strip's column 5 shows tile column 25. In the doubled area column
        // 20 shows tile column (20 + 20) / 2 = 20, so two panel pixels are one tile pixel there.
        const platform::Surface& panel = Status->Image;
        // The top strip copies the tile as it is; the lower area doubles it.
        EXPECT_EQ(panel.pixel(5, 5), brick.pixel(5 + 2 * scroll, 5)) << "scroll " << scroll;
        EXPECT_EQ(panel.pixel(20, 80 + 30), brick.pixel((20 + 2 * scroll) / 2, 16)) << "scroll " << scroll;
    }
}

TEST_F(Opening, PromptShowsTenStepsOfEveryTwentyOne) {
    CG[16]->Image.clear(0x000000);  // plain black bricks, so only the prompt is white
    Opening_Start();
    std::vector<bool> shown;
    // 42 steps are two whole cycles of 21, so the second cycle also shows that the blinking
    // repeats.
    for (int step = 0; step < 42; ++step) {
        Opening_Step();
        shown.push_back(count_colour(Status->Image, 0, 180, Status->Width, 16, kWhite) > 0);
    }
    for (int cycle = 0; cycle < 2; ++cycle) {
        int on = 0;
        for (int i = 0; i < 21; ++i) on += shown[size_t(cycle * 21 + i)];
        EXPECT_EQ(on, 10) << "cycle " << cycle;
    }
    // Ten lit steps with step 0 lit and step 9 dark cannot be simply the first ten of the cycle;
    // at least one of them comes after the dark ones.
    EXPECT_TRUE(shown[0]);
    EXPECT_FALSE(shown[9]) << "the tenth step after the counter's start is the first hidden one";
}

TEST_F(Opening, AnyKeyOnTheTitleStartsTheWipe) {
    const int keys[] = {13, 37, 38, 39, 40, 'A', ' ', 27, 112};
    for (int key : keys) {
        // The key before has moved the state on to the wipe, so each key needs the title put up
        // afresh.
        Opening_Start();
        Status_KeyDown(key, 0);
        EXPECT_EQ(OpeningState, kOpeningWipeDue) << "key " << key;
    }
    Opening_Start();
    Status_KeyDown(0, 0);
    EXPECT_EQ(OpeningState, kOpeningTitle) << "a key code of 0 is no key";
    // Busy is set only after Opening_Start, which puts it to 0. With it set, even Enter, which
    // started the wipe above, does nothing.
    Busy = 1;
    Status_KeyDown(13, 0);
    EXPECT_EQ(OpeningState, kOpeningTitle) << "keys wait while the panel is busy";
}

TEST_F(Opening, WipeClosesFromBothSidesInto1The35thSteps) {
    CG[16]->Image.clear(0x808080);  // grey bricks: only the wipe is black at the edges
    Opening_Start();
    Opening_Step();
    OpeningState = kOpeningWipeDue;
    // Sample the left black edge while the wipe runs.
    platform::Timer probe("Probe");
    // One call of Opening_Step runs the whole wipe, so the frames in between can be seen only from
    // a timer that fires while it waits.
    std::vector<int> covers;
    probe.handler = [&] {
        const platform::Surface& p = Status->Image;
        // Counts the columns that are black at both edges of row 150, going inwards. For a panel
        // 353 wide the limit is (353 + 1) / 2 = 177, which takes in the middle column.
        int cover = 0;
        while (cover < (p.width() + 1) / 2 && p.pixel(cover, 150) == 0 && p.pixel(p.width() - 1 - cover, 150) == 0) ++cover;
        covers.push_back(cover);
    };
    probe.Set_Interval(25);
    probe.Set_Enabled(true);
    uint32_t start = platform::Tick();
    EXPECT_FALSE(Opening_Step());
    uint32_t took = platform::Tick() - start;
    probe.Set_Enabled(false);
    EXPECT_EQ(OpeningState, kOpeningMenu);
    EXPECT_EQ(Busy, 0);
    EXPECT_TRUE(Status->Has_Focus());
    EXPECT_EQ(count_colour(Status->Image, 0, 0, Status->Width, Status->Height, 0x000000), Status->Width * Status->Height);
    // 18 steps of 25 ms take 450 ms; the bounds allow 425 to 494 ms, for one step more or less and
    // a timer up to 1 ms late.
    EXPECT_GE(took, 17u * 25) << "about 18 steps of 25 ms";
    EXPECT_LE(took, 19u * 26);
    // The loop below compares neighbouring samples, so with none or one it would pass without
    // checking anything.
    ASSERT_GE(covers.size(), 10u);
    for (size_t i = 1; i < covers.size(); ++i) {
        EXPECT_GE(covers[i], covers[i - 1]);
        // For a width of 353 this is 706 / 35 + 1 = 21 columns, where one step closes about 10 on
        // each side.
        EXPECT_LE(covers[i] - covers[i - 1], 2 * Status->Width / 35 + 1) << "at most a step or two per sample";
    }
}

TEST_F(Opening, MenuMarksTheChosenEntry) {
    open_menu();
    const int x = kMenuX;
    EXPECT_GT(count_colour(Status->Image, x, 60, 120, 15, kWhite), 0) << "スタートメニュー";
    EXPECT_GT(count_colour(Status->Image, x, 75, 120, 15, kWhite), 0) << "the key help below it";
    for (int cursor : {0, 1}) {
        // The cursor is set directly and the step must draw the menu anew: with cursor 1 the arrow
        // at entry 0 has to be gone.
        MenuCursor = cursor;
        EXPECT_FALSE(Opening_Step());
        for (int entry : {0, 1}) {
            // The arrow has the first 15 columns of the line and the word begins right after them;
            // the entries stand 20 rows apart, at 100 and 120.
            int arrow = count_colour(Status->Image, x, 100 + 20 * entry, 15, 15, kWhite);
            int word = count_colour(Status->Image, x + 15, 100 + 20 * entry, 75, 15, kWhite);
            EXPECT_EQ(arrow > 0, entry == cursor) << "cursor " << cursor << ", entry " << entry;
            EXPECT_GT(word, 0) << "entry " << entry;
        }
    }
}

TEST_F(Opening, UpAndDownBothSwitchTheEntry) {
    struct Case { int key, before, after; };
    // With two entries either direction is a flip, also past the ends: Up on 0 gives 1 and Down on
    // 1 gives 0. Escape (27) and Left (37) neither move the cursor nor leave the menu.
    const Case cases[] = {{40, 0, 1}, {40, 1, 0}, {38, 0, 1}, {38, 1, 0}, {'A', 0, 0}, {27, 1, 1}, {37, 0, 0}};
    open_menu();
    for (const Case& c : cases) {
        MenuCursor = c.before;
        Status_KeyDown(c.key, 0);
        EXPECT_EQ(MenuCursor, c.after) << "key " << c.key << " on entry " << c.before;
        EXPECT_EQ(OpeningState, kOpeningMenu);
    }
}

TEST_F(Opening, NewGameWaitsForTheOptionsThenHandsOver) {
    open_menu();
    MenuCursor = 0;
    Status_KeyDown(13, 0);
    EXPECT_EQ(OpeningState, kOpeningOptions);
    EXPECT_EQ(NewGameChosen, 1);
    EXPECT_FALSE(Opening_Step()) << "the menu stays while the options are open";
    // Closing the options moves the state to finished by itself. The next Opening_Step puts the
    // panel back and returns true, the sign that the opening is over.
    Command1_Click();
    EXPECT_EQ(OpeningState, kOpeningFinished);
    EXPECT_TRUE(Opening_Step());
    EXPECT_EQ(OpeningState, kOpeningNotRunning);
    EXPECT_FALSE(Status->Visible);
    EXPECT_EQ(Status->Left, 0);
    EXPECT_EQ(Status->BackColor, 0x000080u) << "the panel gets its own colour back";
    EXPECT_EQ(GameProgress.InputLock, 0);
    EXPECT_EQ(NewGameChosen, 1) << "the map start plays the first scene";
}

TEST_F(Opening, ContinueWithoutASaveStartsTheNewGameWithoutItsScene) {
    ScratchFolder folder(false);
    BoxAnswerer answers;
    // The floor and the name are set so that the checks below can tell whether the failed load
    // touched them.
    GameProgress.Floor = 1;
    Chara[0].Name = "ジャンヌ";
    open_menu();
    // Down reaches the second entry only from the first, so this relies on the menu opening with
    // the cursor at 0.
    Status_KeyDown(40, 0);
    Status_KeyDown(13, 0);
    EXPECT_EQ(OpeningState, kOpeningFinished);
    EXPECT_EQ(NewGameChosen, 0);
    EXPECT_EQ(GameProgress.Floor, 1);
    EXPECT_EQ(Chara[0].Name, "ジャンヌ");
    // The count is asserted before the first text is read, since an empty list has no element 0.
    ASSERT_EQ(answers.texts.size(), 1u);
    EXPECT_NE(answers.texts[0].find("セーブデータが存在しません。"), std::string::npos);
    EXPECT_TRUE(Opening_Step());
}

TEST_F(Opening, ContinueAnsweredNoStartsTheNewGameWithoutItsScene) {
    ScratchFolder folder(true);
    BoxAnswerer answers;
    GameProgress.Floor = 1;
    Chara[0].Name = "ジャンヌ";
    open_menu();
    MenuCursor = 1;
    Status_KeyDown(13, 0);
    EXPECT_EQ(OpeningState, kOpeningFinished);
    EXPECT_EQ(NewGameChosen, 0);
    EXPECT_EQ(GameProgress.Floor, 1);
    EXPECT_EQ(Chara[0].Name, "ジャンヌ") << "a No leaves the new-game state alone";
    // One box alone shows that the No ended it: the file is no real save, and Load_Game follows
    // its question with a second box when it refuses a file.
    ASSERT_EQ(answers.texts.size(), 1u);
    EXPECT_NE(answers.texts[0].find("ろ～どしてもいいですか？"), std::string::npos);
}
