// The settings screen's picture, in the game's look: its font, white on the dark blue of its
// panels, the chosen row marked as the game's menus mark theirs.
#include <string>

#include "platform/settings/host_settings.h"
#include "platform/settings/settings_screen.h"
#include "platform/settings/settings_screen_layout.h"
#include "platform/settings/settings_state.h"
#include "platform/text.h"

namespace platform {

namespace {

using namespace settings_layout;

constexpr Colour kPanelBlue = Rgb(0, 0, 64);    // the options panel's and the message window's blue
constexpr Colour kChosen = Rgb(0, 0, 160);      // the row or tab the player is on
constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kDim = Rgb(150, 150, 190);     // what is not chosen, and the hints
constexpr Colour kRefusal = Rgb(255, 224, 96);  // a refused key, a failed save
constexpr Colour kBar = Rgb(255, 224, 192);     // the volume bars: the game's light orange

FontSpec font(bool bold = false) { return Screen_Font(bold); }

void frame(Surface& out, const Box& b, Colour c) { out.box(b.x, b.y, b.w, b.h, c); }

void centred(Surface& out, const Box& b, const std::string& text, Colour c, bool bold = false) {
    int w = Text_Width(text, font(bold));
    Draw_Text(out, b.x + (b.w - w) / 2, b.y + (b.h - Line_Height(font(bold))) / 2, text, font(bold), c);
}

void text_at(Surface& out, int x, const Box& row, const std::string& text, Colour c) {
    Draw_Text_Clipped(out, x, row.y + (row.h - Line_Height(font())) / 2, text, font(), c, row.x, row.y, row.w, row.h);
}

// Indexed by the integer value of Page, so the order here has to follow that enum's order and the
// count has to match kPageCount.
const char* const kPageNames[kPageCount] = {"window & sound", "keys", "controller"};

// Row 0 is the tab strip. The current page's tab has a white frame and caption wherever the focus
// is, but takes the chosen fill only while st.row is 0, so the player can tell the page shown from
// the place the arrows act on.
void draw_tabs(Surface& out, const SettingsScreenState& st) {
    for (int p = 0; p < kPageCount; ++p) {
        Box t = Tab(p);
        bool here = int(st.page) == p;
        if (here) out.fill_box(t.x, t.y, t.w, t.h, st.row == 0 ? kChosen : kPanelBlue);
        frame(out, t, here ? kWhite : kDim);
        centred(out, t, kPageNames[p], here ? kWhite : kDim);
    }
}

// A scale of 0 means auto: with 3 in use it reads "auto (3)", with 0 in use just "auto". A scale
// of 2 reads "2" whatever is in use.
std::string value_text(Item item, const HostSettings& s, int scale_in_use) {
    switch (item) {
    case Item::Scale:  // with the scale that fits when the desktop has one (the headless host has none)
        if (s.scale != 0) return std::to_string(s.scale);
        return scale_in_use > 0 ? "auto (" + std::to_string(scale_in_use) + ")" : "auto";
    case Item::Fullscreen: return s.fullscreen ? "on" : "off";
    case Item::MusicVolume: return std::to_string(s.music_volume) + " %";
    case Item::EffectsVolume: return std::to_string(s.effects_volume) + " %";
    default: return "";
    }
}

void draw_value_row(Surface& out, const Box& box, Item item, bool chosen, const HostSettings& s, int scale_in_use) {
    // Indexed by Item, so these must keep the order of its first four values; Binding and Buttons
    // have no label here and must not reach this function.
    static const char* const kLabels[] = {"scale", "whole screen", "music volume", "effects volume"};
    text_at(out, box.x + 8, box, kLabels[int(item)], kWhite);
    Box less = Less(box), more = More(box);
    centred(out, less, "<", chosen ? kWhite : kDim);
    centred(out, more, ">", chosen ? kWhite : kDim);
    // The space between the two arrows: with Less at 170 and 18 wide and More at 302, it starts at
    // 188 and is 114 wide.
    Box value{less.x + less.w, box.y, more.x - less.x - less.w, box.h};
    if (item == Item::MusicVolume || item == Item::EffectsVolume) {
        int volume = item == Item::MusicVolume ? s.music_volume : s.effects_volume;
        // The 46 pixels held back leave room for the percentage at the right. The bar is 114 - 46
        // = 68 wide, so a volume of 50 fills 34 and 100 fills it all. Multiplying before dividing
        // keeps the integer division from dropping everything below 100 to 0.
        int filled = (value.w - 46) * volume / 100;
        out.box(value.x + 4, box.y + 6, value.w - 46, box.h - 12, kDim);
        out.fill_box(value.x + 4, box.y + 6, filled, box.h - 12, kBar);
        text_at(out, value.x + value.w - 34, box, value_text(item, s, scale_in_use), kWhite);
    } else {
        centred(out, value, value_text(item, s, scale_in_use), kWhite);
    }
}

void draw_binding_row(Surface& out, const Box& box, Page page, Action a, bool capturing, const HostSettings& s) {
    text_at(out, box.x + 8, box, Action_Info(a).label, kWhite);
    std::string value = page == Page::Keys ? Key_Name(s.key(a)) : Button_Name(s.button(a));
    if (capturing) value = page == Page::Keys ? "press a key ..." : "press a button ...";
    // An action with nothing bound has an empty name and shows "-", so the row never looks
    // unfinished.
    text_at(out, kValueX, box, value.empty() ? "-" : value, capturing ? kRefusal : kWhite);
}

}  // namespace

// A capture is tested first because it overrides whatever the focus would say: the player must be
// told how to keep the old binding.
std::string Settings_Screen_Hint(const SettingsScreenState& st) {
    if (st.capture == Capture::Key) return "the new key (F1 keeps the old one)";
    if (st.capture == Capture::Button) return "the new button (a key keeps the old one)";
    if (st.row == 0) return "<- -> page, Enter or down goes in; Esc or F1 closes";
    std::vector<Row> rows = Rows(st.page);
    // Rows count from 1 below the tabs, hence the - 1; row 0 has returned by now. A row past the
    // end is treated as the buttons' row instead of being read out of bounds.
    const Row row = st.row <= int(rows.size()) ? rows[size_t(st.row - 1)] : Row{Item::Buttons};
    switch (row.item) {
    case Item::Binding: return st.page == Page::Keys ? "Enter or click: press its new key" : "Enter or click: press its new button";
    case Item::Buttons: {
        std::vector<Button> buttons = Buttons(st.page);
        // The column is checked against the page's buttons before it is used as an index; one out
        // of range gets the closing hint.
        bool quit = st.column >= 0 && st.column < int(buttons.size()) && buttons[size_t(st.column)] == Button::Quit;
        return quit ? "Enter: quit the game, as closing the window does" : "Esc or F1 closes and saves";
    }
    case Item::EffectsVolume: return "<- -> change (a test sound plays)";
    default: return "<- -> change";
    }
}

// Paints the whole picture from the current state and settings, back to front: shadow, panel,
// tabs, rows, buttons, bottom line. Each fill covers what lies under it, so the order matters.
void Draw_Settings_Screen(Surface& out) {
    const SettingsScreenState& st = Settings_Screen();
    const HostSettings& s = Settings();
    out.fill_box(kPanel.x + 3, kPanel.y + 3, kPanel.w, kPanel.h, Rgb(0, 0, 0));  // the shadow
    out.fill_box(kPanel.x, kPanel.y, kPanel.w, kPanel.h, kPanelBlue);
    frame(out, kPanel, kWhite);
    Draw_Text(out, kPanel.x + 8, kPanel.y + 4, "SETTINGS", font(true), kWhite);
    draw_tabs(out, st);

    std::vector<Row> rows = Rows(st.page);
    int scale_in_use = Host().window_scale();
    // Stops before the last entry of Rows, which is the buttons' row; its buttons are placed by
    // Button_Box and drawn below.
    for (int r = 1; r < int(rows.size()); ++r) {
        Box box = Row_Box(st.page, r);
        bool chosen = st.row == r;
        if (chosen) out.fill_box(box.x, box.y, box.w, box.h, kChosen);
        const Row& row = rows[size_t(r - 1)];
        // Only the chosen row can show the prompt for a new key or button, so the focus has to
        // stay on that row while a capture is pending.
        if (row.item == Item::Binding) draw_binding_row(out, box, st.page, row.action, chosen && st.capture != Capture::None, s);
        else draw_value_row(out, box, row.item, chosen, s, scale_in_use);
    }
    std::vector<Button> buttons = Buttons(st.page);
    for (int c = 0; c < int(buttons.size()); ++c) {
        Box b = Button_Box(st.page, c);
        bool chosen = st.row == int(rows.size()) && st.column == c;
        out.fill_box(b.x, b.y, b.w, b.h, chosen ? kChosen : kPanelBlue);
        frame(out, b, chosen ? kWhite : kDim);
        centred(out, b, Button_Caption(buttons[size_t(c)]), kWhite, chosen);
    }
    // During a capture a leftover message gives way to the hint, which says how to cancel.
    bool notice = !st.message.empty() && st.capture == Capture::None;
    text_at(out, kMessage.x + 2, kMessage, notice ? st.message : Settings_Screen_Hint(st),
            notice && st.refused ? kRefusal : kDim);
}

}  // namespace platform
