#include "platform/forms/forms.h"

#include <algorithm>
#include <chrono>

#include "platform/forms/caption.h"
#include "platform/clock.h"
#include "platform/forms/events.h"
#include "platform/forms/focus.h"
#include "platform/forms/list_box.h"
#include "platform/forms/msgbox.h"
#include "platform/utf8.h"

namespace platform {

namespace {

Form* g_main_form = nullptr;   // the window that is shown and gets input
Surface g_window_picture;      // last composited picture
Surface g_last_presented;      // what the host shows now
uint32_t g_last_present_tick = 0;
WindowOverlay g_overlay;       // what the host draws over the whole picture, if anything
bool g_text_input_on = false;  // the host's text input (IME) is started
Control* g_pressed = nullptr;  // control under a mouse button held down

constexpr Colour kFace = 0xC0C0C0, kLight = 0xFFFFFF, kShadow = 0x808080, kDark = 0x000000;

}  // namespace

// ---------------------------------------------------------------- Control

Control::Control(Kind k, Control* p, std::string name) : kind(k), parent(p), Name(std::move(name)) {}

void Control::Move(int left, int top) { Left = left; Top = top; }

void Control::Move(int left, int top, int width, int height) {
    Left = left;
    Top = top;
    Resize(width, height);
}

void Control::Resize(int width, int height) {
    if (width == Width && height == Height && Image.width() == std::max(width, 0)) return;
    Width = width;
    Height = height;
    if (kind == Kind::Picture || kind == Kind::Window) {
        // The persistent picture keeps its top-left content, new parts take the back colour.
        Surface grown(std::max(width, 0), std::max(height, 0), BackColor);
        Bit_Blt(grown, 0, 0, Image.width(), Image.height(), Image, 0, 0);
        Image = std::move(grown);
    }
}

void Control::Hide() {
    Visible = false;
    Form* f = Main_Form();
    if (f && f->focus && !f->focus->Shown()) f->focus = nullptr;
}

void Control::Set_Focus() {
    Form* f = Main_Form();
    if (f && Shown() && Enabled) f->focus = this;
}

bool Control::Has_Focus() const {
    Form* f = Main_Form();
    return f && f->focus == this;
}

void Control::Cls() {
    Image.resize(std::max(Width, 0), std::max(Height, 0), BackColor);
    if (has_picture_) Bit_Blt(Image, 0, 0, picture_.width(), picture_.height(), picture_, 0, 0);
    CurrentX = CurrentY = 0;
}

void Control::Print(const std::string& utf8) {
    Draw_Text(Image, CurrentX, CurrentY, utf8, Font, ForeColor);
    CurrentY += Line_Height(Font);
    CurrentX = 0;
}

void Control::Set_Picture(const Surface& picture) {
    picture_ = picture;
    has_picture_ = true;
    Bit_Blt(Image, 0, 0, picture_.width(), picture_.height(), picture_, 0, 0);
}

void Control::Clear_Picture() { has_picture_ = false; picture_ = Surface(); }

bool Control::Shown() const {
    for (const Control* c = this; c; c = c->parent)
        if (!c->Visible) return false;
    return true;
}

bool Enabled_Along_Chain(const Control& c) {
    for (const Control* p = &c; p; p = p->parent)
        if (!p->Enabled) return false;
    return true;
}

int Control::Screen_X() const { return parent ? parent->Screen_X() + Left : 0; }
int Control::Screen_Y() const { return parent ? parent->Screen_Y() + Top : 0; }

// ---------------------------------------------------------------- Form

Form::Form(std::string name, int w, int h) : Control(Kind::Window, nullptr, std::move(name)) {
    BackColor = 0x000000;
    Resize(w, h);
}

Control* Form::Add(Kind k, Control* p, const std::string& name) {
    owned_.push_back(std::make_unique<Control>(k, p ? p : this, name));
    Control* c = owned_.back().get();
    c->parent->children.push_back(c);
    Init_Look(*c);
    return c;
}

void Form::Init_Look(Control& c) {
    switch (c.kind) {
    case Kind::Button: case Kind::CheckBox: case Kind::OptionButton:
        c.BackColor = kFace; c.ForeColor = 0x000000; break;
    case Kind::TextBox: case Kind::ListBox:
        c.BackColor = 0xFFFFFF; c.ForeColor = 0x000000; break;
    default: break;
    }
    c.Font = Font;
}

Control* Form::Find(const std::string& name) {
    for (auto& c : owned_)
        if (c->Name == name) return c.get();
    return nullptr;
}

std::vector<Control*> Form::Layout_Order() const {
    std::vector<Control*> all;
    all.reserve(owned_.size());
    for (auto& c : owned_) all.push_back(c.get());
    return all;
}

void Form::Bring_To_Front(Control* c) {
    auto& sib = c->parent->children;
    sib.erase(std::remove(sib.begin(), sib.end(), c), sib.end());
    sib.push_back(c);
}

// ---------------------------------------------------------------- drawing

namespace {

struct Clip { int x, y, w, h; };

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

void draw_label(Surface& out, Clip clip, const Control& c, int x, int y) {
    if (!c.Transparent) fill(out, clip, x, y, c.Width, c.Height, c.BackColor);
    Caption_Layout l = Layout_Caption(c);
    for (size_t i = 0; i < l.lines.size(); ++i)
        text(out, clip, x + l.lefts[i], y + l.top + int(i) * l.line_height, l.lines[i], l.font,
             c.Enabled ? c.ForeColor : kShadow);
}

void draw_button(Surface& out, Clip clip, const Control& c, int x, int y) {
    bool pressed = g_pressed == &c;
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

void draw(Surface& out, Clip clip, const Control& c) {
    if (!c.Visible) return;
    int x = c.Screen_X(), y = c.Screen_Y();
    Clip mine = intersect(clip, {x, y, c.Width, c.Height});
    switch (c.kind) {
    case Kind::Window: case Kind::Picture: {
        Clip r = intersect(mine, {x, y, c.Image.width(), c.Image.height()});
        Bit_Blt(out, r.x, r.y, r.w, r.h, c.Image, r.x - x, r.y - y);
        break;
    }
    case Kind::Label: draw_label(out, mine, c, x, y); break;
    case Kind::Button: draw_button(out, mine, c, x, y); break;
    case Kind::CheckBox: case Kind::OptionButton: draw_check(out, mine, c, x, y); break;
    case Kind::TextBox: draw_textbox(out, mine, c, x, y); break;
    case Kind::ListBox: draw_listbox(out, mine, c, x, y); break;
    }
    // Labels have no window of their own: they lie under the windowed controls of their parent.
    for (const Control* child : c.children)
        if (child->kind == Kind::Label) draw(out, mine, *child);
    for (const Control* child : c.children)
        if (child->kind != Kind::Label) draw(out, mine, *child);
}

}  // namespace

void Draw_Focus_Mark(Surface& out, int x, int y, int w, int h, Colour colour) {
    focus_mark(out, {0, 0, out.width(), out.height()}, x, y, w, h, colour);
}

void Form::Render(Surface& out) {
    if (out.width() != Width || out.height() != Height) out.resize(Width, Height);
    out.clear(BackColor);
    draw(out, {0, 0, Width, Height}, *this);
    Msg_Render(out);
    if (g_overlay.shown && g_overlay.shown()) g_overlay.draw(out);
}

void Set_Window_Overlay(WindowOverlay overlay) { g_overlay = std::move(overlay); }

void Set_Main_Form(Form* form) { g_main_form = form; }
Form* Main_Form() { return g_main_form; }

const Surface& Window_Picture() {
    if (g_main_form) g_main_form->Render(g_window_picture);
    return g_window_picture;
}

namespace {

// What the window picture is made of, written out flat: every field that drawing reads, for
// every control that is drawn, and the stamps of the picture areas.  Two equal descriptions
// give the same picture, so an idle window is composited only when something changed.
class Description {
public:
    void clear() { bytes_.clear(); }
    bool operator==(const Description& other) const { return bytes_ == other.bytes_; }
    void swap(Description& other) { bytes_.swap(other.bytes_); }

    template <typename T> void add(const T& value) {
        const char* p = reinterpret_cast<const char*>(&value);
        bytes_.append(p, sizeof value);
    }
    void add(const std::string& text) { add(text.size()); bytes_ += text; }
    void add(const FontSpec& f) { add(f.name); add(f.points); add(f.bold); }

    void control(const Control& c) {
        add(&c);
        add(c.Visible);
        if (!c.Visible) return;
        add(c.Left); add(c.Top); add(c.Width); add(c.Height);
        add(c.BackColor); add(c.ForeColor); add(c.Enabled); add(c.Font);
        switch (c.kind) {
        case Kind::Window: case Kind::Picture:
            add(c.Image.stamp()); add(c.Image.width()); add(c.Image.height());
            break;
        case Kind::Label:
            add(c.Caption); add(c.Transparent); add(c.WordWrap); add(c.Alignment); add(c.ShowsNewest);
            break;
        case Kind::Button:
            add(c.Caption); add(g_pressed == &c); add(c.Has_Focus()); add(c.WordWrap);
            break;
        case Kind::CheckBox: case Kind::OptionButton:
            add(c.Caption); add(c.Value); add(c.WordWrap); add(c.Has_Focus());
            break;
        case Kind::TextBox:
            add(c.Text); add(c.Composition); add(c.MultiLine); add(c.WordWrap);
            add(c.Has_Focus() ? int((Tick() / 500) % 2) : -1);  // the caret blinks
            break;
        case Kind::ListBox:
            add(c.TopIndex); add(c.ListIndex); add(c.Has_Focus()); add(c.Items.size());
            for (const std::string& item : c.Items) add(item);
            break;
        }
        add(c.children.size());
        for (const Control* child : c.children) control(*child);
    }

private:
    std::string bytes_;
};

Description g_shown;                   // the description of the picture last composited
Description g_now;                     // scratch: the description as it is now
bool g_have_shown = false;
bool g_present_pending = false;        // a changed picture is held back ...
uint32_t g_present_due = 0;            // ... until this tick
uint32_t g_pending_since = 0;          // ... since this tick
double g_present_ms = 1.0;             // how long compositing and showing a frame takes (average)

constexpr int32_t kFrameSpacingMs = 15;

void show(uint32_t now) {
    auto started = std::chrono::steady_clock::now();
    g_present_pending = false;
    g_last_present_tick = now;
    g_shown.swap(g_now);
    g_have_shown = true;
    g_main_form->Render(g_window_picture);
    size_t count = size_t(g_window_picture.width()) * g_window_picture.height();
    const Surface& last = g_last_presented;
    if (last.width() == g_window_picture.width() && last.height() == g_window_picture.height() &&
        std::equal(g_window_picture.data(), g_window_picture.data() + count, last.data()))
        return;
    g_last_presented = g_window_picture;
    Host().present(g_window_picture);
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
    g_present_ms = 0.8 * g_present_ms + 0.2 * took.count();
}

}  // namespace

void Present_Frame() {
    if (!g_main_form || Host().headless()) return;  // headless composites only when asked
    g_now.clear();
    g_now.control(*g_main_form);
    bool overlay = g_overlay.shown && g_overlay.shown();
    g_now.add(overlay);
    if (overlay) g_now.add(g_overlay.revision());
    ++g_surface_epoch;  // drawing from here on is told apart from what was just described
    // A message box draws itself over everything: its state is not described, so it always
    // composites (the picture comparison in show() still spares the host an unchanged frame).
    if (g_have_shown && !Msg_Open() && g_now == g_shown) { g_present_pending = false; return; }
    uint32_t now = Host_Tick();  // frames keep the host's time, also while the game is held
    if (!g_present_pending) g_pending_since = now;
    g_present_pending = true;
    if (Tick_Diff(now, g_last_present_tick) < kFrameSpacingMs) {
        g_present_due = g_last_present_tick + kFrameSpacingMs;
        return;
    }
    // Showing a frame takes a few milliseconds on a slow display; a wait about to end must not
    // end late for it.  The frame follows as soon as that wait is over, and a run of short
    // waits (a loop of Wait(0)) holds it back no longer than the frame spacing.
    std::optional<uint32_t> deadline = Current_Deadline();
    if (deadline && Tick_Diff(*deadline, now) >= 0 && Tick_Diff(*deadline, now) <= int32_t(g_present_ms) + 1 &&
        Tick_Diff(now, g_pending_since) < kFrameSpacingMs) {
        g_present_due = *deadline;
        return;
    }
    show(now);
}

std::optional<uint32_t> Present_Due() {
    if (!g_present_pending) return std::nullopt;
    return g_present_due;
}

// ---------------------------------------------------------------- input

namespace {

Control* hit(Control& c, int x, int y) {
    if (!c.Visible) return nullptr;
    int sx = c.Screen_X(), sy = c.Screen_Y();
    if (x < sx || y < sy || x >= sx + c.Width || y >= sy + c.Height) return nullptr;
    for (bool labels : {false, true})
        for (auto it = c.children.rbegin(); it != c.children.rend(); ++it)
            if (((*it)->kind == Kind::Label) == labels)
                if (Control* h = hit(**it, x, y)) return h;
    return &c;
}

}  // namespace

bool Text_Input_On() { return g_text_input_on; }

void Sync_Text_Input() {
    Form* f = Main_Form();
    Control* box = f ? f->focus : nullptr;
    bool want = box && box->kind == Kind::TextBox && box->Shown() && box->Enabled;
    if (want == g_text_input_on) return;
    g_text_input_on = want;
    // The input rectangle is set before text input starts, so the IME opens beside the box.
    if (want) Host().text_input(true, box->Screen_X(), box->Screen_Y(), box->Width, box->Height);
    else Host().text_input(false, 0, 0, 0, 0);
}

namespace {

void insert_text(Control& box, const std::string& utf8) {
    std::u32string add = Utf8_Decode(utf8);
    std::u32string now = Utf8_Decode(box.Text);
    for (char32_t ch : add) {
        if (ch == U'\r' || ch == U'\n') { if (!box.MultiLine) continue; }
        if (box.MaxLength > 0 && int(now.size()) >= box.MaxLength) break;
        now += ch;
    }
    box.Text = Utf8_Encode(now);
    if (box.on_change) box.on_change();
}

void key_down(Form& f, const InputEvent& e) {
    const int key = e.key;
    if (Msg_Open()) { Msg_Key(key, e.shift, e.repeat); return; }
    Control* c = f.focus;
    if (c && (!c->Shown() || !Enabled_Along_Chain(*c))) { f.focus = nullptr; c = nullptr; }
    if (Focus_Key(f, e)) return;
    c = f.focus;
    if (c && c->kind == Kind::TextBox) {
        if (key == keys::Backspace && c->Composition.empty() && !c->Text.empty()) {
            std::u32string t = Utf8_Decode(c->Text);
            t.pop_back();
            c->Text = Utf8_Encode(t);
            if (c->on_change) c->on_change();
        }
        if (c->on_key_down) c->on_key_down(key, e.shift);
        return;
    }
    if (c && (c->kind == Kind::Button || c->TakesKeys || c->kind == Kind::CheckBox ||
              c->kind == Kind::OptionButton || c->kind == Kind::ListBox)) {
        if (c->on_key_down) c->on_key_down(key, e.shift);
        return;
    }
    if (f.on_key_down) f.on_key_down(key, e.shift);
}

void key_up(Form& f, int key, int shift) {
    if (Msg_Open()) return;
    Control* c = f.focus;
    if (c && c->Shown() && c->on_key_up) c->on_key_up(key, shift);
    if (f.on_key_up) f.on_key_up(key, shift);
}

}  // namespace

void Click_Control(Control& c) {
    if (!c.Shown() || !Enabled_Along_Chain(c)) return;
    Form* f = Main_Form();
    if (f && (c.kind == Kind::Button || c.kind == Kind::Picture || c.kind == Kind::TextBox ||
              c.kind == Kind::CheckBox || c.kind == Kind::OptionButton || c.kind == Kind::ListBox))
        f->focus = &c;
    if (c.kind == Kind::CheckBox) c.Value = c.Value ? 0 : 1;
    if (c.kind == Kind::OptionButton) {
        for (Control* sib : c.parent->children)
            if (sib->kind == Kind::OptionButton) sib->Value = 0;
        c.Value = 1;
    }
    Sync_Text_Input();
    if (c.on_click) c.on_click();
}

void Type_Text(Control& box, const std::string& utf8) {
    box.Text.clear();
    insert_text(box, utf8);
}

void Route_Input(const InputEvent& e) {
    Form* f = Main_Form();
    if (!f) return;
    using T = InputEvent::Type;
    switch (e.type) {
    case T::KeyDown: key_down(*f, e); break;
    case T::KeyUp: key_up(*f, e.key, e.shift); break;
    case T::MouseDown:
        if (Msg_Open()) { Msg_Click(e.x, e.y); break; }
        g_pressed = hit(*f, e.x, e.y);
        if (g_pressed && g_pressed->kind == Kind::ListBox && Enabled_Along_Chain(*g_pressed) &&
            List_Bar_Press(*g_pressed, e.x - g_pressed->Screen_X(), e.y - g_pressed->Screen_Y()))
            g_pressed = nullptr;  // the scroll bar took the press: no click follows
        break;
    case T::MouseUp: {
        if (Msg_Open()) break;
        Control* c = hit(*f, e.x, e.y);
        Control* was = g_pressed;
        g_pressed = nullptr;
        if (c && c == was) {
            if (c->kind == Kind::ListBox) {
                int row = (e.y - c->Screen_Y() - 2) / std::max(1, Line_Height(c->Font));
                int index = c->TopIndex + row;
                if (index >= 0 && index < int(c->Items.size())) c->ListIndex = index;
            }
            Click_Control(*c);
        }
        break;
    }
    case T::Wheel: {
        if (Msg_Open()) break;
        // The list under the pointer scrolls, else the focused one.
        Control* c = hit(*f, e.x, e.y);
        if (!c || c->kind != Kind::ListBox) c = f->focus;
        if (c && c->kind == Kind::ListBox && c->Shown() && Enabled_Along_Chain(*c)) List_Wheel(*c, e.wheel);
        break;
    }
    case T::Text:
        if (f->focus && f->focus->kind == Kind::TextBox && !Msg_Open()) {
            f->focus->Composition.clear();
            insert_text(*f->focus, e.text);
        }
        break;
    case T::Editing:
        if (f->focus && f->focus->kind == Kind::TextBox) f->focus->Composition = e.text;
        break;
    case T::Resized:
        if (f->on_resize) f->on_resize();
        break;
    case T::Quit:
        if (f->on_close) f->on_close();
        break;
    case T::ClickNamed:
        if (Control* c = f->Find(e.text)) Click_Control(*c);
        break;
    }
    Sync_Text_Input();
}

}  // namespace platform
