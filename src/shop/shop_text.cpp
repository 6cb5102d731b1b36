// The shopkeeper's typing: full-width conversion, the small box (three lines, no waiting)
// and the large box (four lines, pages, a key wait).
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
    std::string t = Full_Width(line_escapes(text));
    ++ShopBusy;
    type_box(t, kSmallBoxTop, kSmallTypeMs, false);
    --ShopBusy;
}

void Shop_Text_Hold(const std::string& text) {
    Shop_Text(text);
    ShopHold = 1;
}

void Shop_Talk(const std::string& text) {
    std::string t = Full_Width(line_escapes(text));
    ++ShopBusy;
    type_box(t, kLargeBoxTop, kLargeTypeMs, true);
    Shop_Print("▼", Status->Width - 40, Status->Height - 20);
    Shop_Log_Break();
    --ShopBusy;
    ShopConfirm[3] = 1;
    ShopHold = 1;
    while (ShopHold != 0) Wait(0);  // the panel's next key clears it
    ShopConfirm[3] = 0;
}
