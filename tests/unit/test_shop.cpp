// The item shop: opening and closing, the menu and its cursor, the offer and its buttons,
// the held texts and the farewell.
#include <set>
#include <vector>

#include "platform/surface.h"
#include "core/wait.h"
#include "core/input_state.h"
#include "core/progress_record.h"
#include "core/status_record.h"
#include "test_shop_support.h"

namespace {

const std::string kRefusal = "…でも、お金が足りないわね…また今度ね。";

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

TEST_F(ShopTest, PanelKeysGoToTheShopOnlyWhileItIsOpen) {
    EXPECT_FALSE(Shop_Waiting_For_Key());
    Shop_Open(0);
    EXPECT_TRUE(Shop_Waiting_For_Key());
    Shop_Set_Answer(2);
    EXPECT_EQ(ShopConfirm[1], 2);
}

}  // namespace
