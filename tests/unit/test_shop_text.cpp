// The shopkeeper's text boxes: full-width letters, 25 characters a line, line and page
// escapes, and the key wait of a talk.
#include "platform/clock.h"
#include "test_shop_support.h"

namespace {

TEST_F(ShopTest, FullWidthConversionCoversDigitsLettersAndTheBlankOnly) {
    struct Case { const char* in; const char* out; } cases[] = {
        {"0123456789", "０１２３４５６７８９"},
        {"abc xyz", "ａｂｃ　ｘｙｚ"},
        {"HP/WP全回復", "ＨＰ/ＷＰ全回復"},
        {"\\n\\g", "\\ｎ\\ｇ"},
        {"あ!?(はぁと)-", "あ!?(はぁと)-"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Full_Width(c.in), c.out) << c.in;
}

TEST_F(ShopTest, ALineHoldsTwentyFiveCharacters) {
    Shop_Menu(0);
    Status->Text.clear();
    Shop_Text(std::string(30, 'a'));
    std::string a25, a5;
    for (int i = 0; i < 25; ++i) a25 += "ａ";
    for (int i = 0; i < 5; ++i) a5 += "ａ";
    EXPECT_EQ(Status->Text, a25 + "\n" + a5 + "\n");
    // The 26th character starts the second line at x 15: ink below the first line's row.
    int second_line_ink = 0;
    for (int y = 265 - 55 + 13; y < 265 - 55 + 26; ++y)
        for (int x = 15; x < 28; ++x) second_line_ink += Status->Image.get(x, y) == 0xFFFFFF;
    EXPECT_GT(second_line_ink, 0);
}

TEST_F(ShopTest, LineEscapeBreaksAndTypingTakesFiveMsACharacter) {
    Shop_Menu(0);
    Status->Text.clear();
    uint32_t start = platform::Tick();
    Shop_Text("ab\\ncd");
    uint32_t took = platform::Tick() - start;
    EXPECT_EQ(Status->Text, "ａｂ\nｃｄ\n");
    EXPECT_EQ(took, 4u * 6u) << "four characters, each a 5 ms wait (which lasts 6 ms of ticks)";
    EXPECT_EQ(ShopBusy, 0);
}

TEST_F(ShopTest, TalkPagesWaitForAKeyAndShowTheMark) {
    Shop_Open(0);  // the page keys reach the shop only while it is open
    Status->Text.clear();
    ShopConfirm[1] = 2;  // as during a purchase: the page key only ends the wait
    Shop_Talk("abcd\\gx");
    EXPECT_EQ(Status->Text, "ａｂｃｄ\nｘ\n▼\n");
    EXPECT_EQ(pages_answered, 1);
    EXPECT_EQ(ShopConfirm[3], 0);
    EXPECT_EQ(ShopHold, 0);
    // The large box was filled afresh for the second page: only its first column has ink.
    auto ink = [](int x0, int x1) {
        int n = 0;
        for (int y = 265 - 75; y < 265 - 75 + 13; ++y)
            for (int x = x0; x < x1; ++x) n += Status->Image.get(x, y) == 0xFFFFFF;
        return n;
    };
    EXPECT_GT(ink(15, 28), 0);
    EXPECT_EQ(ink(28, 66), 0);
}

TEST_F(ShopTest, HeldTextOnlyDismissesOnTheNextKey) {
    Shop_Open(0);
    Shop_Text_Hold("x");
    EXPECT_EQ(ShopHold, 1);
    key(38);
    EXPECT_EQ(ShopCursor, 0);
    EXPECT_EQ(ShopHold, 0);
}

}  // namespace
