// The shopkeeper's text boxes: full-width letters, 25 characters a line, line and page
// escapes, and the key wait of a talk.
#include <algorithm>

#include "platform/clock.h"
#include "platform/language.h"
#include "shop/shop_draw.h"
#include "test_shop_support.h"
#include "core/status_record.h"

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

// In a language of words the shopkeeper types half-width text whose lines break at blanks.
namespace words {

// Speaks `code` for the test and Japanese again after it.
struct Speaking {
    explicit Speaking(const std::string& code) {
        std::string error;
        ok = platform::Set_Language(code, error);
        EXPECT_TRUE(ok) << error;
    }
    ~Speaking() {
        std::string error;
        platform::Set_Language(platform::kJapanese, error);
    }
    bool ok = false;
};

std::vector<std::string> lines_of(const std::string& log) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < log.size();) {
        size_t end = log.find('\n', at);
        lines.push_back(log.substr(at, end - at));
        at = end == std::string::npos ? log.size() : end + 1;
    }
    return lines;
}

// What a box line holds: from x 15 to where the 25th full-width character ends.
constexpr int kLineWidth = 320;

}  // namespace words

TEST_F(ShopTest, WordsBreakAtBlanksWithinTheBoxAndStayHalfWidth) {
    words::Speaking en("en");
    ASSERT_TRUE(en.ok);
    Shop_Menu(0);
    Status->Text.clear();
    // The number would end past the line's end: it moves to the next line whole.
    Shop_Text("Fifty heroes came in, each with 1234567890 en,\nand all walked out lighter.");
    std::vector<std::string> lines = words::lines_of(Status->Text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Fifty heroes came in, each with", "1234567890 en,",
                                               "and all walked out lighter."}));
    for (const std::string& line : lines) EXPECT_LE(platform::Text_Width(line, Shop_Font()), words::kLineWidth) << line;
    EXPECT_GT(platform::Text_Width(lines[0] + " 1234567890", Shop_Font()), words::kLineWidth)
        << "the case needs the number to reach past the line's end";
}

TEST_F(ShopTest, ATalkOfWordsLongerThanTheBoxGoesOnAfterAKey) {
    words::Speaking en("en");
    ASSERT_TRUE(en.ok);
    Shop_Open(0);
    Status->Text.clear();
    ShopConfirm[1] = 2;  // as during a purchase: the page key only ends the wait
    Shop_Talk("one\ntwo\nthree\nfour\nfive\nsix");
    EXPECT_EQ(Status->Text, "one\ntwo\nthree\nfour\n▼\nfive\nsix\n▼\n");
    EXPECT_EQ(pages_answered, 2) << "the fifth line waits for a key, and so does the end";
    EXPECT_EQ(ShopHold, 0);
    EXPECT_EQ(ShopBusy, 0);
}

// The level-up's talk ends with a line feed: four lines and the feed are one page, not a
// second page with nothing on it.
TEST_F(ShopTest, ATalksLastLineFeedOpensNoPage) {
    words::Speaking en("en");
    ASSERT_TRUE(en.ok);
    Shop_Open(0);
    Status->Text.clear();
    ShopConfirm[1] = 2;
    Shop_Talk("one\ntwo\nthree\nfour\n");
    EXPECT_EQ(Status->Text, "one\ntwo\nthree\nfour\n▼\n");
    EXPECT_EQ(pages_answered, 1);
}

// Every menu line's label, in every shipped language, ends at least a blank before the price.
TEST_F(ShopTest, EveryMenuLabelOfEveryCatalogueEndsBeforeItsPrice) {
    for (const std::string& code : platform::Languages()) {
        SCOPED_TRACE(code);
        words::Speaking speaking(code);
        ASSERT_TRUE(speaking.ok);
        for (int line = 0; line < kShopLines; ++line) {
            const std::string label = platform::Tr(Shop_Item(line).label);
            EXPECT_LE(kShopMenuLeft + platform::Text_Width(label + " ", Shop_Font()), kShopPriceLeft) << label;
        }
    }
}

// Every text of the small box, in every shipped language, fits its three lines (with the
// widest name the options take), and the talk's lines fit the box's width.
TEST_F(ShopTest, EveryShopTextOfEveryCatalogueFitsItsBox) {
    std::vector<std::string> codes = platform::Languages();
    ASSERT_GT(codes.size(), 1u) << "no catalogue in the program folder";
    for (const std::string& code : codes) {
        if (code == platform::kJapanese) continue;
        SCOPED_TRACE(code);
        words::Speaking speaking(code);
        ASSERT_TRUE(speaking.ok);
        Chara[0].Name = "ＷＷＷＷＷＷＷＷ";
        for (int32_t money : {0, 99999}) {
            Chara[0].Money = money;
            ShopCursor = 0;
            auto small_box = [&](const char* what) {
                // The small box's lines come after the menu's last line (the cursor's "→").
                std::vector<std::string> lines = words::lines_of(Status->Text);
                auto cursor = std::find_if(lines.rbegin(), lines.rend(),
                                           [](const std::string& l) { return l.rfind("→", 0) == 0; });
                size_t typed = size_t(cursor - lines.rbegin());
                EXPECT_LE(typed, 3u) << what << ":\n" << Status->Text;
                for (size_t i = lines.size() - typed; i < lines.size(); ++i)
                    EXPECT_LE(platform::Text_Width(lines[i], Shop_Font()), words::kLineWidth)
                        << what << ": " << lines[i];
                Status->Text.clear();
            };
            Shop_Open(0);
            small_box("the greeting");
            for (int line = 1; line < kShopLines; ++line) {
                key(40);
                ASSERT_EQ(ShopCursor, line);
                small_box("a description");
                key(13);
                small_box("the offer");
                if (ShopConfirm[0] == 1) {
                    platform::Click_Control(*Command3[0]);  // "やめとく"
                    small_box("the refusal");
                }
                key(40);  // only dismisses the held text, which the description replaces
                ASSERT_EQ(ShopCursor, line);
                Status->Text.clear();
            }
            key(40);  // round to line 0
            small_box("line 0's description");
            key(13);
            small_box("the farewell");
            key(13);
            EXPECT_EQ(ShopMode, 0);
        }
    }
}

}  // namespace
