// The message window: its slides, the typing step by step, the page waits and the
// escapes, the advance by key and click, and the picture change through black.
#include <set>

#include "platform/clock.h"
#include "platform/forms/forms.h"
#include "test_dungeon_support.h"
#include "core/input_state.h"
#include "core/status_record.h"

using test_support::MapTest;
using test_support::Player;

namespace {

// Sends a press without a release through the normal input routing, so whichever control has the
// focus decides what the key does.
void key_down(int key) {
    platform::InputEvent e;
    e.type = platform::InputEvent::Type::KeyDown;
    e.key = key;
    platform::Route_Input(e);
}

// The pages shown for a text, typed from `position`.
std::vector<std::string> pages_of(const std::string& text, int position = 1) {
    // The text is put straight into the loaded record, so no script is needed. The player must
    // exist before the typing starts, because Show_Text returns only after each page has been
    // advanced.
    Record.Text = text;
    Player player;
    Show_Text(position);
    return player.pages;
}

}  // namespace

struct MessageWindow : MapTest {};

TEST_F(MessageWindow, OpeningSlidesTheWindowDownOverTheWholeView) {
    std::set<int> tops;
    platform::Timer watch("Watch");
    watch.handler = [&] { tops.insert(Message->Top); };
    watch.Set_Interval(1);
    watch.Set_Enabled(true);
    uint32_t start = platform::Tick();
    Open_Message();
    // The 220 ticks make each 10 ms wait cost 11, one tick more than its nominal length.
    EXPECT_EQ(platform::Tick() - start, 20u * 11) << "20 waits of 10 ms";
    EXPECT_EQ(tops.size(), 20u) << "21 positions, the last one without a wait";
    EXPECT_EQ(*tops.begin(), -265);
    EXPECT_EQ(Message->Top, 0);
    EXPECT_EQ(Message->Height, 265);
    EXPECT_EQ(bunbun->Top, 215);
    EXPECT_TRUE(Message->Visible);
    EXPECT_TRUE(Message->Has_Focus()) << "keys advance the text";
    Close_Message();
    Open_Message();
    EXPECT_EQ(bunbun->Top, 215) << "the design height is read once";
}

TEST_F(MessageWindow, AKeyOnTheWindowOrAClickOnTheLabelAdvancesAndClosingGivesTheKeysBack) {
    Open_Message();
    key_down('A');
    EXPECT_EQ(AdvanceFlag, 1);
    EXPECT_EQ(KeyCode, 0) << "the window has the key, not the map";
    // Cleared so that the 1 expected next can only come from the click, not from the key before
    // it.
    AdvanceFlag = 0;
    platform::Click_Control(*Label2);
    EXPECT_EQ(AdvanceFlag, 1);
    bunbun->Caption = "left over";
    Close_Message();
    EXPECT_FALSE(Message->Visible);
    EXPECT_EQ(Message->Top, 0);
    EXPECT_EQ(bunbun->Caption, "");
    EXPECT_EQ(PicTable[30].PicId.substr(0, 4), "1000") << "the picture is blanked";
    key_down('Q');
    EXPECT_EQ(KeyCode, 'Q') << "the map's keys work at once";
}

// A page escape with nothing behind it opens no further page, so "abc\c" has one page, yet an
// empty text still waits once on an empty page. Two escapes in a row give an empty page between
// them: "a b\c\cz" shows "a b", "" and "z".
TEST_F(MessageWindow, PagesEndAtEachPageEscapeAndAtTheEndOfTheText) {
    Chara[0].Name = "ジャンヌ";
    struct Case { const char* text; std::vector<std::string> pages; };
    const Case cases[] = {
        {"abc\\cdef", {"abc", "def"}},
        {"abc\\c", {"abc"}},
        {"abc", {"abc"}},
        {"", {""}},
        {"ab\\nc", {"ab\r\nc"}},
        {"x\\sy", {"xジャンヌy"}},
        {"a b\\c\\cz", {"a b", "", "z"}},
        {"ab\\c,cd", {"ab"}},  // a comma ends the text
    };
    for (const Case& c : cases) EXPECT_EQ(pages_of(c.text), c.pages) << c.text;
    EXPECT_EQ(pages_of("abcdef", 3), (std::vector<std::string>{"cdef"})) << "typing starts at the position";
}

// A step is one plain character or one whole escape. "x\sy" takes 3 steps (x, the name, y) with a
// name of one character or of eight, and "\k" takes 1 although it appends nothing.
TEST_F(MessageWindow, EveryStepSoundsAndWaitsOnceWhateverItAppends) {
    struct Case { const char* text; const char* name; int steps; };
    const Case cases[] = {
        {"a b", "", 3},
        {"x\\sy", "ジ", 3},
        {"x\\sy", "ジャンヌジャンヌ", 3},  // the whole name in one step
        {"\\k", "", 1},
        {"a\\nb", "", 3},
    };
    for (const Case& c : cases) {
        Chara[0].Name = c.name;
        Record.Text = c.text;
        Player player;
        uint32_t start = platform::Tick();
        Show_Text(1);
        ASSERT_FALSE(player.wait_started.empty());
        // 51 ticks a step; the player sees the page wait at its first 1 ms poll.
        EXPECT_EQ(player.wait_started[0] - start, uint32_t(51 * c.steps + 1)) << c.text << " / " << c.name;
    }
}

// Both values start below their maximum, so the heal is visible in each. The escape itself leaves
// no trace in the page, which stays "ok".
TEST_F(MessageWindow, TheHealEscapeRestoresHpAndWp) {
    Chara[0].HP = 3, Chara[0].MaxHP = 120, Chara[0].WP = 0, Chara[0].MaxWP = 40;
    EXPECT_EQ(pages_of("ok\\k"), (std::vector<std::string>{"ok"}));
    EXPECT_EQ(Chara[0].HP, 120);
    EXPECT_EQ(Chara[0].WP, 40);
}

TEST_F(MessageWindow, KeysDuringTypingNeverEndAPage) {
    Open_Message();
    platform::Timer impatient("Impatient");
    // Enter is pressed only while no page is waiting, so these keys never answer a wait directly.
    // If a press during typing were remembered, the next page would end at once instead of lasting
    // the player's delay of 30.
    impatient.handler = [] {
        if (PageWait == 0) key_down(13);
    };
    impatient.Set_Interval(20);
    impatient.Set_Enabled(true);
    Record.Text = "abcdefgh\\cij";
    Player player;
    player.delay = 30;
    Show_Text(1);
    EXPECT_EQ(player.pages, (std::vector<std::string>{"abcdefgh", "ij"}));
    ASSERT_EQ(player.wait_lasted.size(), 2u);
    for (uint32_t lasted : player.wait_lasted) EXPECT_GE(lasted, 29u) << "each page waited for its own advance";
}

TEST_F(MessageWindow, APictureChangeFadesThroughBlackInThirtyOneSteps) {
    Open_Message();
    CG[30]->Image.clear(0xFFFFFF);  // a white picture is showing
    std::vector<int> levels;
    platform::Timer watch("Watch");
    watch.handler = [&] {
        int level = int(Message->Image.get(5, 20) & 0xFF);
        // Only changes are recorded, so a level that stays the same over several steps appears
        // once.
        if (levels.empty() || levels.back() != level) levels.push_back(level);
    };
    watch.Set_Interval(1);
    watch.Set_Enabled(true);
    uint32_t start = platform::Tick();
    Show_CG(0);
    watch.Set_Enabled(false);
    EXPECT_EQ(platform::Tick() - start, 31u * 21);
    std::vector<int> fade_out;
    // White loses 17 in each of 15 steps: 238, 221 and so on down to 0. The other 16 of the 31
    // steps bring in a black picture, so the level stays 0 and adds no further entry.
    for (int i = 1; i <= 15; ++i) fade_out.push_back(255 - 17 * i);
    EXPECT_EQ(levels, fade_out) << "then picture 1000, all black, fades in";
    EXPECT_EQ(PicTable[30].PicId.substr(0, 4), "1000");
}

TEST_F(MessageWindow, ThePictureEscapeShowsEventPictureNnWithOneStep) {
    Open_Message();
    Record.Text = "\\g05";
    Player player;
    uint32_t start = platform::Tick();
    Show_Text(1);
    ASSERT_EQ(player.pages, (std::vector<std::string>{""})) << "nothing is appended";
    // The fade takes 31 * 21 = 651 ticks, the escape's own step 51, and the player's first poll 1
    // more: 703 in all.
    EXPECT_EQ(player.wait_started[0] - start, 31u * 21 + 51 + 1);
    // The two digits after \g are added to 1000, so 05 becomes 1005; the space shows that the
    // number ends there.
    EXPECT_EQ(PicTable[30].PicId.substr(0, 5), "1005 ");
    bool shown = true;  // the last fade step leaves the picture as it is
    // The picture lies 15 pixels below the top of the window's image, hence 15 + y. Every seventh
    // pixel in both directions is compared, and the first difference ends both loops.
    for (int y = 0; y < 170 && shown; y += 7)
        for (int x = 0; x < 353 && shown; x += 7) shown = Message->Image.get(x, 15 + y) == CG[30]->Image.get(x, y);
    EXPECT_TRUE(shown);
}
