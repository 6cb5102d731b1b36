/*
 * Works out how many entries of a list box fit, where its scroll bar and thumb lie, and which
 * entry is at the top. The bar press, the wheel and the show-selected step finish in List_Scroll,
 * which keeps TopIndex between 0 and the last full page. The bar is computed afresh from the list
 * for each press, so no scroll state is held here.
 */
#include "platform/forms/list_box.h"

#include <algorithm>

#include "platform/text.h"

namespace platform {

namespace {

constexpr int kBarWidth = 12;     // the scroll bar, inside the list's border
constexpr int kMinThumb = 6;
constexpr int kWheelRows = 3;     // entries per notch of the wheel, as desktops scroll

int last_top(const Control& list) { return std::max(0, int(list.Items.size()) - List_Rows(list)); }

}  // namespace

int List_Rows(const Control& list) { return std::max(1, (list.Height - 4) / std::max(1, Line_Height(list.Font))); }

void List_Scroll(Control& list, int rows) { list.TopIndex = std::clamp(list.TopIndex + rows, 0, last_top(list)); }

// With 8 rows showing from entry 0, selecting entry 10 moves the top to 10 - 8 + 1 = 3. A
// ListIndex of -1 moves nothing, and the closing scroll by 0 only clamps.
void List_Show_Selected(Control& list) {
    int rows = List_Rows(list);
    if (list.ListIndex >= 0 && list.ListIndex < list.TopIndex) list.TopIndex = list.ListIndex;
    if (list.ListIndex >= list.TopIndex + rows) list.TopIndex = list.ListIndex - rows + 1;
    List_Scroll(list, 0);
}

ListScrollBar List_Scroll_Bar(const Control& list) {
    ListScrollBar bar;
    int count = int(list.Items.size()), rows = List_Rows(list);
    if (count <= rows) return bar;
    bar.shown = true;
    bar.w = kBarWidth;
    bar.x = list.Width - 1 - kBarWidth;
    bar.y = 1;
    bar.h = list.Height - 2;
    bar.arrow = std::min(kBarWidth, bar.h / 3);
    int track = bar.h - 2 * bar.arrow;
    // For example, a track of 74 with 6 of 24 entries showing gives a thumb of 74 * 6 / 24 = 18.
    bar.thumb_h = std::clamp(track * rows / count, std::min(kMinThumb, track), track);
    int top = std::clamp(list.TopIndex, 0, last_top(list));
    bar.thumb_y = bar.y + bar.arrow + (track - bar.thumb_h) * top / std::max(1, last_top(list));
    return bar;
}

bool List_Bar_Press(Control& list, int x, int y) {
    ListScrollBar bar = List_Scroll_Bar(list);
    if (!bar.shown || x < bar.x || x >= bar.x + bar.w || y < bar.y || y >= bar.y + bar.h) return false;
    // A page keeps one row of the old view visible.
    int page = std::max(1, List_Rows(list) - 1);
    if (y < bar.y + bar.arrow) List_Scroll(list, -1);
    else if (y >= bar.y + bar.h - bar.arrow) List_Scroll(list, +1);
    else if (y < bar.thumb_y) List_Scroll(list, -page);
    else if (y >= bar.thumb_y + bar.thumb_h) List_Scroll(list, +page);
    return true;  // a press on the thumb itself moves nothing
}

void List_Wheel(Control& list, int notches) { List_Scroll(list, -kWheelRows * notches); }

}  // namespace platform
