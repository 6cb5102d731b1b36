// The item shop: opening and closing, the menu and its cursor, the offer and its buttons,
// the held texts and the farewell.
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/language.h"
#include "platform/surface.h"
#include "core/wait.h"
#include "core/input_state.h"
#include "core/progress_record.h"
#include "core/status_record.h"
#include "core/text_util.h"
#include "core/window.h"
#include "shop/shop_draw.h"
#include "test_shop_support.h"

namespace {

const std::string kRefusal = "…でも、お金が足りないわね…また今度ね。";

// A press and release of the left mouse button at a place of the window, as a player's mouse
// gives them: the toolkit finds what lies there.
void click_at(int x, int y) {
    Init_Dialog->Hide();  // as the start-up hides it: the start-up notice lies over the panel
    for (auto type : {platform::InputEvent::Type::MouseDown, platform::InputEvent::Type::MouseUp}) {
        platform::InputEvent e;
        e.type = type;
        e.x = x;
        e.y = y;
        platform::Route_Input(e);
    }
}

// Where menu line `line` is drawn: its row's pixels, top and bottom edges; the arrow's column.
int row_top(int line) { return int(Round_Even(30 + (line + 2) * 12.75)); }
constexpr int kArrowX = 17;

// The leftmost and rightmost columns left of the picture with ink in the middle of the row of
// menu line `line` (a row's edges may hold a neighbour's ink: the font is taller than the rows).
std::pair<int, int> ink_columns(int line) {
    const int right_limit = Status->Width - 110;  // the shopkeeper's picture starts there
    int first = -1, last = -1;
    for (int y = row_top(line) + 3; y < row_top(line + 1) - 3; ++y)
        for (int x = 0; x < right_limit; ++x)
            if (Status->Image.get(x, y) != platform::Rgb(35, 35, 35)) {  // not the shop's background
                if (first < 0 || x < first) first = x;
                last = std::max(last, x);
            }
    return {first, last};
}

TEST_F(ShopTest, OpeningSlidesInFromTheLeftAndGreetsTheHeroine) {
    Status->BackColor = platform::Rgb(0, 0, 128);
    std::vector<int> lefts;
    platform::Timer watch("watch");
    watch.handler = [&] {
        if (Status->Visible && (lefts.empty() || lefts.back() != Status->Left)) lefts.push_back(Status->Left);
    };
    watch.Set_Interval(1);
    watch.Set_Enabled(true);
    Shop_Open(0);
    watch.Set_Enabled(false);
    EXPECT_EQ(lefts, (std::vector<int>{-353, -188, -94, -47, -24, 0}));
    EXPECT_EQ(ShopMode, 1);
    EXPECT_EQ(GameProgress.InputLock, 1);
    EXPECT_EQ(Busy, 0);
    EXPECT_EQ(ShopBusy, 0);
    EXPECT_TRUE(Status->Visible);
    EXPECT_TRUE(Status->Has_Focus());
    EXPECT_EQ(Status->BackColor, platform::Rgb(35, 35, 35));
    EXPECT_EQ(ShopSavedBack, int32_t(platform::Rgb(0, 0, 128)));
    EXPECT_TRUE(ends_with("あら、お久しぶりね、ジャンヌ。\n脳内店舗に話かけてくるなんてよっぽどのことね？\n"
                          "お金さえあればどうにかするわよ♪\n"))
        << shown();
}

TEST_F(ShopTest, MenuListsPricesRightAlignedAndRecordsThem) {
    Chara[0].Money = 1234;
    Shop_Open(0);
    const char* lines[] = {"    **れぱーとりー**  手持ち:1234en\n\n",  "いりません\n",
                           "HP/WP全回復:   20en\n",                    "敵が300歩出ない:  800en\n",
                           "現MAP全表示: 1000en\n",                    "HP限界1レベル分増加:  800en\n",
                           "WP限界1レベル分増加: 1600en\n",            "OFE1レベル分増加: 2000en\n",
                           "DEF1レベル分増加: 2000en\n",               "レベルアップ: 7000en\n→\n"};
    std::string menu;
    for (const char* l : lines) menu += l;
    EXPECT_NE(shown().find(menu), std::string::npos) << shown();
    EXPECT_EQ(ShopPrices, (std::array<int32_t, 9>{0, 20, 800, 1000, 800, 1600, 2000, 2000, 7000}));
    EXPECT_EQ(Status_000[0]->Caption, "");
    EXPECT_EQ(Status_000[1]->Caption, "");
}

TEST_F(ShopTest, CursorWrapsAndEveryMoveTypesTheDescription) {
    struct Case { int from, key, to; } cases[] = {{0, 38, 8}, {8, 40, 0}, {3, 40, 4}, {3, 38, 2}, {5, 'X', 5}};
    Shop_Open(0);
    for (const Case& c : cases) {
        ShopCursor = c.from;
        key(c.key);
        EXPECT_EQ(ShopCursor, c.to) << "from " << c.from << " key " << c.key;
        // The menu is drawn afresh, then the description of the new line is typed.
        std::string description = Full_Width(Shop_Item(c.to).description);
        std::string first_line = description.substr(0, description.find("\\"));
        size_t menu_end = shown().rfind("→\n");
        ASSERT_NE(menu_end, std::string::npos);
        EXPECT_EQ(shown().find(first_line, menu_end), menu_end + std::string("→\n").size()) << shown();
    }
}

TEST_F(ShopTest, TooLittleMoneyRefusesWithoutButtonsAndTheNextKeyRetypesTheDescription) {
    Chara[0].Money = 19;
    open_at(1);
    key(13);
    EXPECT_TRUE(ends_with("この特典なら２０ｅｎするわ。\n" + kRefusal + "\n")) << shown();
    EXPECT_EQ(ShopConfirm[0], 0);
    EXPECT_FALSE(Command3[0]->Visible);
    EXPECT_FALSE(Command3[1]->Visible);
    EXPECT_EQ(ShopHold, 1);
    key(40);  // only dismisses the text: the cursor stays
    EXPECT_EQ(ShopHold, 0);
    EXPECT_EQ(ShopCursor, 1);
    EXPECT_TRUE(ends_with("…やさしくしてあげる…から…ね…(はぁと)\n")) << shown();
    EXPECT_EQ(Chara[0].Money, 19);
}

TEST_F(ShopTest, EnoughMoneyShowsTheButtonsWithFocusOnNoThanks) {
    Chara[0].Money = 20;
    open_at(1);
    key(13);
    EXPECT_TRUE(ends_with("この特典なら２０ｅｎするわ。\nお金なら足りるわね…どう？これ選んでみる？\n")) << shown();
    EXPECT_EQ(ShopConfirm[0], 1);
    EXPECT_TRUE(Command3[0]->Visible && Command3[1]->Visible);
    EXPECT_TRUE(Command3[0]->Has_Focus());
    key(40);  // the menu does not move while the buttons wait
    EXPECT_EQ(ShopCursor, 1);
    EXPECT_EQ(ShopConfirm[0], 1);
}

TEST_F(ShopTest, NoThanksHoldsItsTextAndBuysNothing) {
    Chara[0].Money = 20;
    Chara[0].HP = 30;
    open_at(1);
    key(13);
    platform::Click_Control(*Command3[0]);
    EXPECT_TRUE(ends_with("そう、まぁ、欲しくなったらまた言ってね。\n")) << shown();
    EXPECT_EQ(ShopConfirm[0], 0);
    EXPECT_EQ(ShopConfirm[1], 0);
    EXPECT_EQ(ShopHold, 1);
    EXPECT_FALSE(Command3[0]->Visible || Command3[1]->Visible);
    EXPECT_TRUE(Status->Has_Focus());
    EXPECT_EQ(Chara[0].Money, 20);
    EXPECT_EQ(Chara[0].HP, 30);
    key(13);
    EXPECT_EQ(ShopHold, 0);
    EXPECT_EQ(ShopConfirm[0], 0) << "dismissing the text does not make a new offer";
}

TEST_F(ShopTest, FarewellThenTheNextKeyClosesTheShop) {
    Status->BackColor = platform::Rgb(0, 0, 128);
    open_at(0);
    key(13);
    EXPECT_TRUE(ends_with("また来てね、待ってるわ。\n"));
    EXPECT_EQ(ShopLeave, 1);
    key(' ');
    EXPECT_EQ(ShopMode, 0);
    EXPECT_EQ(ShopLeave, 0);
    EXPECT_FALSE(Status->Visible);
    EXPECT_EQ(Status->Left, 0);
    EXPECT_EQ(GameProgress.InputLock, 0);
    EXPECT_EQ(Busy, 0);
    EXPECT_EQ(Status->BackColor, platform::Rgb(0, 0, 128));
    EXPECT_EQ(Status->Image.get(100, 100), platform::Rgb(0, 0, 128)) << "the drawing is cleared";
}

TEST_F(ShopTest, KeyIClosesAtOnceAndTheCursorSurvivesReopening) {
    open_at(5);
    key('I');
    EXPECT_EQ(ShopMode, 0);
    EXPECT_FALSE(Status->Visible);
    Shop_Open(0);
    EXPECT_EQ(ShopCursor, 5);
    // "→" sits left of line 5: x 30 - 12.75, y 30 + 7 x 12.75 (nearest pixels 17, 119).
    int lit = 0;
    for (int y = 119; y < 132; ++y)
        for (int x = 17; x < 30; ++x) lit += Status->Image.get(x, y) == 0xFFFFFF;
    EXPECT_GT(lit, 5);
    int lit_elsewhere = 0;
    for (int y = 30 + 2 * 13; y < 30 + 3 * 13 - 1; ++y)
        for (int x = 17; x < 30; ++x) lit_elsewhere += Status->Image.get(x, y) == 0xFFFFFF;
    EXPECT_EQ(lit_elsewhere, 0) << "no arrow on line 0";
}

TEST_F(ShopTest, KeysAreIgnoredWhileAShopRoutineDraws) {
    Shop_Open(0);
    ShopBusy = 1;
    key(40);
    EXPECT_EQ(ShopCursor, 0);
    ShopBusy = 0;
    key(40);
    EXPECT_EQ(ShopCursor, 1);
}

// In each language the line's label lies over all it draws, from the cursor's arrow to the end of
// its price; a click at the end of a line's ink moves the cursor there, one just past its label
// does nothing (on line 0, which has no price, that is a little right of "いりません").
TEST_F(ShopTest, EachMenuLineTakesClicksWhereItIsDrawnInEveryLanguage) {
    for (const char* language : {"ja", "en"}) {
        SCOPED_TRACE(language);
        std::string error;
        ASSERT_TRUE(platform::Set_Language(language, error)) << error;
        ShopCursor = 8;
        Shop_Open(0);
        for (int line = 0; line < kShopLines; ++line) {
            SCOPED_TRACE(line);
            const Control& target = *ShopLine[size_t(line)];
            ASSERT_TRUE(target.Shown());
            EXPECT_EQ(target.Left, kArrowX);
            EXPECT_EQ(target.Top, row_top(line));
            EXPECT_EQ(target.Top + target.Height, row_top(line + 1)) << "the rows leave no gap between them";
            auto [first, last] = ink_columns(line);
            ASSERT_GE(first, kArrowX) << "nothing of the line is drawn";
            EXPECT_GE(target.Left + target.Width, last + 1) << "ink right of the label";
            // The end of the last character's cell, which may be a little right of its ink.
            EXPECT_LE(target.Left + target.Width, last + 1 + Shop_Font().pixels() / 2) << "past what is drawn";
            click_at(last, row_top(line) + 6);
            EXPECT_EQ(ShopCursor, line);
            click_at(target.Left + target.Width, row_top(line) + 6);
            EXPECT_EQ(ShopHold, 0) << "a click past the line chose it";
            EXPECT_EQ(ShopCursor, line);
        }
        Shop_Close();
    }
    std::string error;
    platform::Set_Language(platform::kJapanese, error);
}

// A click on another line draws exactly what the arrows draw on the way there; a click on the
// cursor's line then chooses it as Enter does.
TEST_F(ShopTest, AClickMovesTheCursorAsTheArrowsDoAndASecondChoosesTheLine) {
    Chara[0].Money = 1000;
    open_at(1);
    key(40);
    key(40);
    const platform::Surface by_keys = Status->Image;
    const std::string keys_end = shown().substr(shown().rfind("→\n"));
    key(38);
    key(38);
    click_at(60, row_top(3) + 6);
    EXPECT_EQ(ShopCursor, 3);
    EXPECT_EQ(shown().substr(shown().rfind("→\n")), keys_end);
    int differing = 0;
    for (int y = 0; y < Status->Height; ++y)
        for (int x = 0; x < Status->Width; ++x) differing += Status->Image.get(x, y) != by_keys.get(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(ShopHold, 0);
    click_at(60, row_top(3) + 6);
    EXPECT_TRUE(ends_with("この特典なら１０００ｅｎするわ。\nお金なら足りるわね…どう？これ選んでみる？\n")) << shown();
    EXPECT_EQ(ShopConfirm[0], 1);
    EXPECT_TRUE(Command3[0]->Has_Focus());
    // The question takes no click on the lines: the cursor stays and the offer waits.
    click_at(60, row_top(5) + 6);
    EXPECT_EQ(ShopCursor, 3);
    EXPECT_EQ(ShopConfirm[0], 1);
}

// While she types a click on a line is lost, as a key is; once the shop has closed the lines
// are gone, and a click there is the panel's own (the status screen's, say).
TEST_F(ShopTest, LineClicksAreLostWhileSheTypesAndGoneOnceTheShopCloses) {
    Shop_Open(0);
    ShopBusy = 1;
    click_at(60, row_top(4) + 6);
    EXPECT_EQ(ShopCursor, 0);
    ShopBusy = 0;
    click_at(60, row_top(4) + 6);
    EXPECT_EQ(ShopCursor, 4);
    key('I');
    EXPECT_EQ(ShopMode, 0);
    for (const Control* line : ShopLine) EXPECT_FALSE(line->Visible);
}

TEST_F(ShopTest, PanelKeysGoToTheShopOnlyWhileItIsOpen) {
    EXPECT_FALSE(Shop_Waiting_For_Key());
    Shop_Open(0);
    EXPECT_TRUE(Shop_Waiting_For_Key());
    Shop_Set_Answer(2);
    EXPECT_EQ(ShopConfirm[1], 2);
}

}  // namespace
