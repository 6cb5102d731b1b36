// Drawing the standard controls: labels, buttons, check and option boxes, text boxes, scroll
// bars and list boxes with theirs, the focus mark, and the picture areas' own pictures.
#include "platform/forms/draw.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/forms/caption.h"
#include "platform/forms/focus.h"
#include "platform/forms/list_box.h"
#include "platform/forms/scroll_bar.h"

namespace platform {

namespace {

struct Clip {
    int x, y, w, h;
};

Clip intersect(Clip a, Clip b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void fill(Surface& out, Clip clip, int x, int y, int w, int h, Colour c) {
    Clip r = intersect(clip, {x, y, w, h});
    out.fill_box(r.x, r.y, r.w, r.h, c);
}

void text(Surface& out, Clip clip, int x, int y, const std::string& s, const FontSpec& font, Colour col) {
    Draw_Text_Clipped(out, x, y, s, font, col, clip.x, clip.y, clip.w, clip.h);
}

void text(Surface& out, Clip clip, int x, int y, const std::string& s, const Control& c, Colour col) {
    text(out, clip, x, y, s, c.Font, col);
}

void bevel(Surface& out, Clip clip, int x, int y, int w, int h, bool sunken) {
    fill(out, clip, x, y, w, h, kFace);
    Colour tl = sunken ? kShadow : kLight, br = sunken ? kLight : kDark;
    fill(out, clip, x, y, w, 1, tl);
    fill(out, clip, x, y, 1, h, tl);
    fill(out, clip, x, y + h - 1, w, 1, br);
    fill(out, clip, x + w - 1, y, 1, h, br);
    if (!sunken) {
        fill(out, clip, x + 1, y + h - 2, w - 2, 1, kShadow);
        fill(out, clip, x + w - 2, y + 1, 1, h - 2, kShadow);
    }
}

// Dots where (column + row) is even, so every side of the mark starts and ends alike.
void focus_mark(Surface& out, Clip clip, int x, int y, int w, int h, Colour colour) {
    if (w <= 0 || h <= 0) return;
    for (int i = 0; i < w; ++i)
        for (int j : {0, h - 1})
            if ((i + j) % 2 == 0) fill(out, clip, x + i, y + j, 1, 1, colour);
    for (int j = 1; j < h - 1; ++j)
        for (int i : {0, w - 1})
            if ((i + j) % 2 == 0) fill(out, clip, x + i, y + j, 1, 1, colour);
}

// The focus mark shows on the control that has the focus and could take it now.
bool shows_focus(const Control& c) { return c.Has_Focus() && Can_Take_Focus(c); }

void draw(Surface& out, Clip clip, const Control& c);
void draw_children(Surface& out, Clip clip, const Control& c);

void draw_label(Surface& out, Clip clip, const Control& c, int x, int y) {
    if (!c.Transparent) fill(out, clip, x, y, c.Width, c.Height, c.BackColor);
    Caption_Layout l = Layout_Caption(c);
    for (size_t i = 0; i < l.lines.size(); ++i)
        text(out, clip, x + l.lefts[i], y + l.top + int(i) * l.line_height, l.lines[i], l.font,
             c.Enabled ? c.ForeColor : kShadow);
}

void draw_button(Surface& out, Clip clip, const Control& c, int x, int y) {
    bool pressed = Pressed_Control() == &c;
    bevel(out, clip, x, y, c.Width, c.Height, pressed);
    // A caption wider than the button wraps onto more lines, centred as a block, or is drawn smaller.
    Caption_Layout l = Layout_Caption(c);
    int shift = pressed ? 1 : 0;
    for (size_t i = 0; i < l.lines.size(); ++i) {
        int tx = x + l.lefts[i] + shift, ty = y + l.top + int(i) * l.line_height + shift;
        if (!c.Enabled) text(out, clip, tx + 1, ty + 1, l.lines[i], l.font, kLight);
        text(out, clip, tx, ty, l.lines[i], l.font, c.Enabled ? c.ForeColor : kShadow);
    }
    if (shows_focus(c)) focus_mark(out, clip, x + 4, y + 4, c.Width - 8, c.Height - 8, kDark);
}

void draw_check(Surface& out, Clip clip, const Control& c, int x, int y) {
    fill(out, clip, x, y, c.Width, c.Height, c.BackColor);
    int bx = x + 1, by = y + (c.Height - 13) / 2;
    if (c.kind == Kind::CheckBox) {
        fill(out, clip, bx, by, 13, 13, kShadow);
        fill(out, clip, bx + 1, by + 1, 11, 11, 0xFFFFFF);
        if (c.Value)
            for (int i = 0; i < 7; ++i) {  // the check mark
                int yy = by + (i < 3 ? 5 + i : 9 - (i - 2));
                fill(out, clip, bx + 3 + i, yy, 1, 3, kDark);
            }
    } else {
        static const char* ring[12] = {"    ####    ", "  ##    ##  ", " #        # ", " #        # ",
                                       "#          #", "#          #", "#          #", "#          #",
                                       " #        # ", " #        # ", "  ##    ##  ", "    ####    "};
        for (int j = 0; j < 12; ++j)
            for (int i = 0; i < 12; ++i) {
                if (ring[j][i] == '#') fill(out, clip, bx + i, by + j, 1, 1, kShadow);
                else if (i > 0 && i < 11 && j > 0 && j < 11 && ring[j][i] == ' ') {
                    bool in = (i - 5.5) * (i - 5.5) + (j - 5.5) * (j - 5.5) < 25;
                    if (in) fill(out, clip, bx + i, by + j, 1, 1, 0xFFFFFF);
                }
            }
        if (c.Value) fill(out, clip, bx + 4, by + 4, 4, 4, kDark);
    }
    Caption_Layout l = Layout_Caption(c);
    int widest = 0;
    for (size_t i = 0; i < l.lines.size(); ++i) {
        text(out, clip, x + l.lefts[i], y + l.top + int(i) * l.line_height, l.lines[i], l.font,
             c.Enabled ? c.ForeColor : kShadow);
        widest = std::max(widest, Text_Width(l.lines[i], l.font));
    }
    // Round the caption, kept inside the control.
    if (shows_focus(c) && !c.Caption.empty()) {
        int mx = x + l.box_x - 1, my = std::max(y, y + l.top - 1);
        int mw = std::min(widest + 2, x + c.Width - mx);
        int mh = std::min(l.line_height * int(l.lines.size()) + 2, y + c.Height - my);
        focus_mark(out, clip, mx, my, mw, mh, c.ForeColor);
    }
}

void draw_textbox(Surface& out, Clip clip, const Control& c, int x, int y) {
    fill(out, clip, x, y, c.Width, c.Height, kShadow);
    fill(out, clip, x + 1, y + 1, c.Width - 2, c.Height - 2, c.BackColor);
    Clip inner = intersect(clip, {x + 2, y + 2, c.Width - 4, c.Height - 4});
    int lh = Line_Height(c.Font);
    if (c.MultiLine) {
        int row = 0;
        for (const std::string& line : Wrap_Text(c.Text, c.Font, c.Width - 6, c.WordWrap))
            text(out, inner, x + 3, y + 2 + lh * row++, line, c, c.ForeColor);
        return;
    }
    int ty = y + (c.Height - lh) / 2;
    text(out, inner, x + 3, ty, c.Text, c, c.ForeColor);
    int cx = x + 3 + Text_Width(c.Text, c.Font);
    if (!c.Composition.empty()) {  // the IME's composing text, underlined
        text(out, inner, cx, ty, c.Composition, c, 0x000080);
        int w = Text_Width(c.Composition, c.Font);
        fill(out, inner, cx, ty + lh - 1, w, 1, 0x000080);
        cx += w;
    }
    if (c.Has_Focus() && (Tick() / 500) % 2 == 0) fill(out, inner, cx, ty, 1, lh, c.ForeColor);
}

// A scroll bar's arrow: a small solid triangle pointing up or down.
void bar_arrow(Surface& out, Clip clip, int x, int y, int w, int h, bool up) {
    bevel(out, clip, x, y, w, h, false);
    int cx = x + w / 2, cy = y + h / 2;
    for (int row = 0; row < 3; ++row) {
        int yy = up ? cy - 1 + row : cy + 1 - row;
        fill(out, clip, cx - row, yy, 2 * row + 1, 1, kDark);
    }
}

// A horizontal scroll bar's arrow: a small solid triangle pointing left or right.
void side_arrow(Surface& out, Clip clip, int x, int y, int w, int h, bool left) {
    bevel(out, clip, x, y, w, h, false);
    int cx = x + w / 2, cy = y + h / 2;
    for (int col = 0; col < 3; ++col) {
        int xx = left ? cx - 1 + col : cx + 1 - col;
        fill(out, clip, xx, cy - col, 1, 2 * col + 1, kDark);
    }
}

// The track, an arrow at each end, the thumb; with the focus the dotted mark runs round the track.
void draw_scroll_bar_control(Surface& out, Clip clip, const Control& c, int x, int y) {
    ScrollBarParts p = Scroll_Bar_Parts(c);
    fill(out, clip, x, y, c.Width, c.Height, 0xE0E0E0);
    side_arrow(out, clip, x, y, p.arrow, c.Height, true);
    side_arrow(out, clip, x + p.track_x + p.track_w, y, p.arrow, c.Height, false);
    bevel(out, clip, x + p.thumb_x, y, p.thumb_w, c.Height, false);
    if (shows_focus(c)) focus_mark(out, clip, x + p.track_x + 1, y + 1, p.track_w - 2, c.Height - 2, kDark);
}

void draw_scroll_bar(Surface& out, Clip clip, const ListScrollBar& bar, int x, int y) {
    int bx = x + bar.x, by = y + bar.y;
    fill(out, clip, bx, by, bar.w, bar.h, 0xE0E0E0);  // the track
    bar_arrow(out, clip, bx, by, bar.w, bar.arrow, true);
    bar_arrow(out, clip, bx, by + bar.h - bar.arrow, bar.w, bar.arrow, false);
    bevel(out, clip, bx, y + bar.thumb_y, bar.w, bar.thumb_h, false);
}

void draw_listbox(Surface& out, Clip clip, const Control& c, int x, int y) {
    fill(out, clip, x, y, c.Width, c.Height, kShadow);
    fill(out, clip, x + 1, y + 1, c.Width - 2, c.Height - 2, c.BackColor);
    ListScrollBar bar = List_Scroll_Bar(c);
    int rows_w = (bar.shown ? bar.x : c.Width - 2) - 2;  // the entries' width, left of the bar
    Clip inner = intersect(clip, {x + 2, y + 2, rows_w, c.Height - 4});
    int lh = Line_Height(c.Font);
    for (int i = c.TopIndex, row = 0; i < int(c.Items.size()) && row * lh < c.Height; ++i, ++row) {
        bool sel = i == c.ListIndex;
        if (sel) fill(out, inner, x + 2, y + 2 + row * lh, rows_w, lh, 0x000080);
        std::string item = c.Items[i];
        for (size_t tab; (tab = item.find('\t')) != std::string::npos;) item.replace(tab, 1, "    ");  // tab stops
        text(out, inner, x + 3, y + 2 + row * lh, item, c, sel ? 0xFFFFFF : c.ForeColor);
    }
    if (bar.shown) draw_scroll_bar(out, clip, bar, x, y);
    // The mark goes round the selected entry (the first one while none is), when it shows.
    int marked = std::max(c.ListIndex, 0), row = marked - c.TopIndex;
    if (shows_focus(c) && row >= 0 && row < List_Rows(c))
        focus_mark(out, inner, x + 2, y + 2 + row * lh, rows_w, lh, marked == c.ListIndex ? 0xFFFFFF : kDark);
}

// A picture area draws every pixel of its rectangle when its picture is at least as large.
bool opaque(const Control& c) {
    return c.Visible && (c.kind == Kind::Window || c.kind == Kind::Picture) && c.Image.width() >= c.Width &&
           c.Image.height() >= c.Height;
}

// Whether the control draws over every pixel of `area` (screen pixels).
bool covers(const Control& c, Clip area) {
    int x = c.Screen_X(), y = c.Screen_Y();
    return opaque(c) && x <= area.x && y <= area.y && x + c.Width >= area.x + area.w && y + c.Height >= area.y + area.h;
}

// The last windowed child that covers all of `area`: it hides what is drawn before it.
const Control* covering_child(const Control& c, Clip area) {
    const Control* cover = nullptr;
    for (const Control* child : c.children)
        if (child->kind != Kind::Label && covers(*child, area)) cover = child;
    return cover;
}

void draw(Surface& out, Clip clip, const Control& c) {
    if (!c.Visible) return;
    int x = c.Screen_X(), y = c.Screen_Y();
    Clip mine = intersect(clip, {x, y, c.Width, c.Height});
    // A child that covers the whole control (the title's panel over the window, say) hides
    // the control's own picture and every child drawn before it: they are not drawn at all.
    if (const Control* cover = covering_child(c, mine)) {
        bool hidden = true;
        for (const Control* child : c.children) {
            if (child == cover) hidden = false;
            if (!hidden && child->kind != Kind::Label) draw(out, mine, *child);
        }
        return;
    }
    switch (c.kind) {
    case Kind::Window:
    case Kind::Picture: {
        Clip r = intersect(mine, {x, y, c.Image.width(), c.Image.height()});
        Bit_Blt(out, r.x, r.y, r.w, r.h, c.Image, r.x - x, r.y - y);
        break;
    }
    case Kind::Label: draw_label(out, mine, c, x, y); break;
    case Kind::Button: draw_button(out, mine, c, x, y); break;
    case Kind::CheckBox:
    case Kind::OptionButton: draw_check(out, mine, c, x, y); break;
    case Kind::TextBox: draw_textbox(out, mine, c, x, y); break;
    case Kind::ListBox: draw_listbox(out, mine, c, x, y); break;
    case Kind::ScrollBar: draw_scroll_bar_control(out, mine, c, x, y); break;
    }
    draw_children(out, mine, c);
}

// Labels have no window of their own: they lie under the windowed controls of their parent.
void draw_children(Surface& out, Clip clip, const Control& c) {
    for (const Control* child : c.children)
        if (child->kind == Kind::Label) draw(out, clip, *child);
    for (const Control* child : c.children)
        if (child->kind != Kind::Label) draw(out, clip, *child);
}

}  // namespace

void Draw_Focus_Mark(Surface& out, int x, int y, int w, int h, Colour colour) {
    focus_mark(out, {0, 0, out.width(), out.height()}, x, y, w, h, colour);
}

void Draw_Control(Surface& out, const Control& c) { draw(out, {0, 0, out.width(), out.height()}, c); }

bool Draws_Every_Pixel(const Control& c) {
    Clip all{c.Screen_X(), c.Screen_Y(), c.Width, c.Height};
    return opaque(c) || covering_child(c, all) != nullptr;
}

void Draw_Form_Controls(Surface& out, const Form& form) {
    if (form.Visible) draw_children(out, {0, 0, out.width(), out.height()}, form);
}

}  // namespace platform
