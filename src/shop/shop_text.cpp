// The shopkeeper's typing: full-width conversion, the small box (three lines, no waiting)
// and the large box (four lines, pages, a key wait).  A language that puts blanks between
// its words types its text as it is written, its lines broken at blanks.
#include "platform/forms/caption.h"
#include "platform/language.h"
#include "platform/utf8.h"
#include "core/window.h"
#include "core/text_util.h"
#include "core/wait.h"
#include "shop/shop.h"
#include "shop/shop_draw.h"

namespace {

constexpr int kColumns = 25;       // characters on one line of a text box
constexpr int kSmallBoxTop = 60;   // the small box starts this far above the panel's bottom
constexpr int kLargeBoxTop = 80;
constexpr int kTextLeft = 15;
constexpr int kSmallTypeMs = 5;
constexpr int kLargeTypeMs = 25;
constexpr int kLargeBoxLines = 4;
// A line of words reaches as far right as a line of 25 full-width characters, whose last one
// ends at x 335.
constexpr int kWordLineWidth = 335 - kTextLeft;

const char kHalf[] = "0123456789abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const char32_t kFull[] = U"０１２３４５６７８９ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ　ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ";

// Types `text` (already full-width) into the box whose top is `box_top` above the bottom.
// A page escape starts the box afresh when `pages` is set.
void type_box(const std::string& text, int box_top, int pause_ms, bool pages) {
    const int height = Status->Height;
    const std::u32string t = platform::Utf8_Decode(text);
    auto at = [&](size_t i, char32_t a, char32_t b) { return i + 1 < t.size() && t[i] == a && t[i + 1] == b; };
    Shop_Fill_Box(box_top);
    double x = kTextLeft, y = height - box_top + 5;
    int column = 1;
    size_t i = 0;
    do {
        Shop_Print(i < t.size() ? platform::Utf8_Encode(std::u32string(1, t[i])) : std::string(), x, y);
        Wait(pause_ms);
        x += kShopLineHeight;
        ++i;
        ++column;
        if (at(i, U'\\', U'ｎ')) {
            y += kShopLineHeight;
            x = kTextLeft;
            i += 2;
            column = 1;
            Shop_Log_Break();
        }
        if (pages && at(i, U'\\', U'ｇ')) {
            i += 2;
            x = kTextLeft;
            y = height - box_top + 5;
            column = 1;
            Shop_Fill_Box(box_top);
            Shop_Log_Break();
        }
        if (column > kColumns) {
            x = kTextLeft;
            y += kShopLineHeight;
            column = 1;
            Shop_Log_Break();
        }
    } while (i < t.size());
    Shop_Log_Break();
}

// How far apart the lines of a size of the panel's font are: the panel's spacing, scaled.
double line_step(const platform::FontSpec& font) { return kShopLineHeight * font.pixels() / Shop_Font().pixels(); }

// Shows the page mark and waits until the panel's next key clears ShopHold.
void wait_for_page_key() {
    Shop_Print("▼", Status->Width - 40, Status->Height - 20);
    Shop_Log_Break();
    --ShopBusy;
    ShopConfirm[3] = 1;
    ShopHold = 1;
    while (ShopHold != 0) Wait(0);  // the panel's next key clears it
    ShopConfirm[3] = 0;
    ++ShopBusy;
}

// Types one line of words from x 15, a character at a time, each where the line drawn whole
// would have it.
void type_line(const std::string& line, double y, int pause_ms, const platform::FontSpec& font) {
    std::u32string chars = platform::Utf8_Decode(line);
    for (size_t i = 0; i < chars.size(); ++i) {
        int x = kTextLeft + platform::Text_Width(platform::Utf8_Encode(chars.substr(0, i)), font);
        Shop_Print(platform::Utf8_Encode(chars.substr(i, 1)), x, y, font);
        Wait(pause_ms);
    }
    Shop_Log_Break();
}

// A text of words in the box's lines, broken at blanks; its last line feed opens no line of
// its own (nor a page with nothing on it).
std::vector<std::string> word_lines(const std::string& text, const platform::FontSpec& font) {
    std::vector<std::string> lines = platform::Wrap_Text(text, font, kWordLineWidth, true, true);
    while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    return lines;
}

// The size the small box types a text of words at: the panel's font, or a smaller size of it
// (as small as text stays readable) at which the lines fit the box, which waits for no key to
// show more.
platform::FontSpec small_box_font(const std::string& text, int box_top) {
    const double room = box_top - 15;  // from the first line's top to the box's bottom edge
    platform::FontSpec font = Shop_Font();
    for (int px = font.pixels(); px > platform::kSmallestTextPixels; --px) {
        size_t lines = word_lines(text, font).size();
        if ((double(lines) - 1) * line_step(font) + px <= room) break;
        font = platform::Font_At_Pixels(Shop_Font(), px - 1);
    }
    return font;
}

// Types a text of words into the box whose top is `box_top` above the bottom: its line feeds
// kept, its lines broken at blanks (never inside a word or a number).  With `pages`, every
// four lines fill the box and the rest follows on a fresh box after a key; without, the text
// is typed smaller if it needs more lines than the box has.
void type_words(const std::string& text, int box_top, int pause_ms, bool pages) {
    const double top = Status->Height - box_top + 5;
    platform::FontSpec font = pages ? Shop_Font() : small_box_font(text, box_top);
    std::vector<std::string> lines = word_lines(text, font);
    Shop_Fill_Box(box_top);
    for (size_t n = 0; n < lines.size(); ++n) {
        size_t on_page = pages ? n % kLargeBoxLines : n;
        if (pages && n > 0 && on_page == 0) {
            wait_for_page_key();
            Shop_Fill_Box(box_top);
        }
        type_line(lines[n], top + double(on_page) * line_step(font), pause_ms, font);
    }
}

// The texts break their lines with a line feed; the box's typing knows the escape "\\n".
std::string line_escapes(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == '\n') out += "\\n";
        else out += ch;
    }
    return out;
}

}  // namespace

std::string Full_Width(const std::string& text) {
    std::u32string t = platform::Utf8_Decode(text);
    for (char32_t& ch : t)
        for (size_t k = 0; kHalf[k]; ++k)
            if (ch == char32_t(kHalf[k])) {
                ch = kFull[k];
                break;
            }
    return platform::Utf8_Encode(t);
}

void Shop_Text(const std::string& text) {
    ++ShopBusy;
    if (platform::Breaks_Between_Words()) type_words(text, kSmallBoxTop, kSmallTypeMs, false);
    else type_box(Full_Width(line_escapes(text)), kSmallBoxTop, kSmallTypeMs, false);
    --ShopBusy;
}

void Shop_Text_Hold(const std::string& text) {
    Shop_Text(text);
    ShopHold = 1;
}

void Shop_Talk(const std::string& text) {
    ++ShopBusy;
    if (platform::Breaks_Between_Words()) type_words(text, kLargeBoxTop, kLargeTypeMs, true);
    else type_box(Full_Width(line_escapes(text)), kLargeBoxTop, kLargeTypeMs, true);
    wait_for_page_key();
    --ShopBusy;
}
