#pragma once
// Where the settings screen's parts lie in the 353 x 261 window picture: one place for the
// drawing and for the mouse.
#include <optional>
#include <vector>

#include "platform/settings/host_settings.h"
#include "platform/settings/settings_screen.h"
#include "platform/text.h"

namespace platform::settings_layout {

struct Box {
    int x, y, w, h;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// What a row of a page is.
enum class Item { Scale, Fullscreen, MusicVolume, EffectsVolume, Binding, Buttons };
struct Row {
    Item item;
    Action action = Action::Up;  // Binding rows
};
std::vector<Row> Rows(Page page);

// The buttons of the last row, left to right: "close" on every page, at the right; "defaults"
// before it on the binding pages, "quit" on the window page.
enum class Button { Defaults, Close, Quit };
std::vector<Button> Buttons(Page page);
const char* Button_Caption(Button b);

// The screen's font: 12 px, so fourteen rows fit.
inline FontSpec Screen_Font(bool bold = false) {
    FontSpec f;
    f.points = 9;
    f.bold = bold;
    return f;
}

constexpr Box kPanel{12, 3, 329, 255};
constexpr int kPageCount = 3;
constexpr Box kTabs{20, 22, 306, 16};
inline Box Tab(int page) { return {kTabs.x + page * 104, kTabs.y, 98, kTabs.h}; }

constexpr int kListTop = 42;
constexpr int kBindingRowHeight = 12;  // fifteen actions fit above the buttons
constexpr int kValueRowHeight = 22;    // the window page has room to spare: larger targets
inline int Row_Height(Page page) { return page == Page::Window ? kValueRowHeight : kBindingRowHeight; }
// Row r (1-based) of the page; the buttons row has its own place at the bottom.
inline Box Row_Box(Page page, int r) { return {kPanel.x + 6, kListTop + (r - 1) * Row_Height(page), kPanel.w - 12, Row_Height(page)}; }
constexpr int kValueX = 170;            // where a row's value starts
inline Box Less(const Box& row) { return {kValueX, row.y + 2, 18, row.h - 4}; }
inline Box More(const Box& row) { return {kValueX + 132, row.y + 2, 18, row.h - 4}; }

constexpr int kButtonsY = 226;
// The last button ("close") at the right, the others from the left.
inline Box Button_Box(Page page, int column) {
    constexpr int w = 96, gap = 8;
    bool last = column == int(Buttons(page).size()) - 1;
    int x = last ? kPanel.x + kPanel.w - 12 - w : kPanel.x + 12 + column * (w + gap);
    return {x, kButtonsY, w, 16};
}
constexpr Box kMessage{kPanel.x + 6, 243, kPanel.w - 12, 13};

}  // namespace platform::settings_layout
