// The window picture: the controls composited with the open message box and the host's overlay,
// and handed to the host when something changed, at most one frame every 15 ms.
#include "platform/forms/forms.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/forms/draw.h"
#include "platform/forms/events.h"
#include "platform/forms/msgbox.h"

namespace platform {

namespace {
Surface g_window_picture;  // last composited picture
Surface g_last_presented;  // what the host shows now
uint32_t g_last_present_tick = 0;
WindowOverlay g_overlay;  // what the host draws over the whole picture, if anything
}  // namespace

void Form::Render(Surface& out) {
    if (out.width() != Width || out.height() != Height) out.resize(Width, Height);
    if (!Draws_Every_Pixel(*this)) out.clear(BackColor);
    Draw_Control(out, *this);
    Msg_Render(out);
    if (g_overlay.shown && g_overlay.shown()) g_overlay.draw(out);
}

void Set_Window_Overlay(WindowOverlay overlay) { g_overlay = std::move(overlay); }

const Surface& Shown_Picture() { return g_last_presented; }

const Surface& Window_Picture() {
    if (Form* form = Main_Form()) form->Render(g_window_picture);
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

    template <typename T>
    void add(const T& value) {
        const char* p = reinterpret_cast<const char*>(&value);
        bytes_.append(p, sizeof value);  // NOLINT(bugprone-sizeof-expression): a pointer's bytes are its identity
    }
    void add(const std::string& text) {
        add(text.size());
        bytes_ += text;
    }
    void add(const FontSpec& f) {
        add(f.name);
        add(f.points);
        add(f.bold);
    }

    void control(const Control& c) {
        add(&c);
        add(c.Visible);
        if (!c.Visible) return;
        add(c.Left);
        add(c.Top);
        add(c.Width);
        add(c.Height);
        add(c.BackColor);
        add(c.ForeColor);
        add(c.Enabled);
        add(c.Font);
        switch (c.kind) {
        case Kind::Window:
        case Kind::Picture:
            add(c.Image.stamp());
            add(c.Image.width());
            add(c.Image.height());
            break;
        case Kind::Label:
            add(c.Caption);
            add(c.Transparent);
            add(c.WordWrap);
            add(c.Alignment);
            add(c.ShowsNewest);
            break;
        case Kind::Button:
            add(c.Caption);
            add(Pressed_Control() == &c);
            add(c.Has_Focus());
            add(c.WordWrap);
            break;
        case Kind::CheckBox:
        case Kind::OptionButton:
            add(c.Caption);
            add(c.Value);
            add(c.WordWrap);
            add(c.Has_Focus());
            break;
        case Kind::TextBox:
            add(c.Text);
            add(c.Composition);
            add(c.MultiLine);
            add(c.WordWrap);
            add(c.Has_Focus() ? int((Tick() / 500) % 2) : -1);  // the caret blinks
            break;
        case Kind::ListBox:
            add(c.TopIndex);
            add(c.ListIndex);
            add(c.Has_Focus());
            add(c.Items.size());
            for (const std::string& item : c.Items) add(item);
            break;
        case Kind::ScrollBar:
            add(c.Value);
            add(c.Min);
            add(c.Max);
            add(c.Has_Focus());
            break;
        }
        add(c.children.size());
        for (const Control* child : c.children) control(*child);
    }

private:
    std::string bytes_;
};

Description g_shown;  // the description of the picture last composited
Description g_now;    // scratch: the description as it is now
bool g_have_shown = false;
bool g_present_pending = false;  // a changed picture is held back ...
uint32_t g_present_due = 0;      // ... until this tick
uint32_t g_pending_since = 0;    // ... since this tick
double g_present_ms = 1.0;       // how long compositing and showing a frame takes (average)

constexpr int32_t kFrameSpacingMs = 15;

// The smallest rectangle that holds every pixel in which the two pictures differ: empty when
// they are the same, the whole picture when their sizes differ.
PictureRect changed_part(const Surface& now, const Surface& before) {
    const int w = now.width(), h = now.height();
    if (before.width() != w || before.height() != h) return {0, 0, w, h};
    auto row = [&](const Surface& s, int y) { return s.data() + size_t(y) * size_t(w); };
    auto same_row = [&](int y) { return std::equal(row(now, y), row(now, y) + w, row(before, y)); };
    int top = 0, bottom = h;
    while (top < h && same_row(top)) ++top;
    if (top == h) return {};
    while (same_row(bottom - 1)) --bottom;
    int left = w, right = 0;
    for (int y = top; y < bottom; ++y) {
        const Colour *a = row(now, y), *b = row(before, y);
        int x0 = 0, x1 = w;
        while (x0 < left && a[x0] == b[x0]) ++x0;
        while (x1 > std::max(right, x0) && a[x1 - 1] == b[x1 - 1]) --x1;
        left = std::min(left, x0);
        right = std::max(right, x1);
    }
    return {left, top, right - left, bottom - top};
}

void show(uint32_t now) {
    auto started = std::chrono::steady_clock::now();
    g_present_pending = false;
    g_last_present_tick = now;
    g_shown.swap(g_now);
    g_have_shown = true;
    Main_Form()->Render(g_window_picture);
    PictureRect changed = changed_part(g_window_picture, g_last_presented);
    if (changed.w == 0) return;
    Host().present_part(g_window_picture, changed);
    // The picture shown is kept for the next comparison; the next one is drawn over the old.
    std::swap(g_window_picture, g_last_presented);
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
    g_present_ms = 0.8 * g_present_ms + 0.2 * took.count();
}

}  // namespace

void Present_Frame() {
    if (!Main_Form() || Host().headless()) return;  // headless composites only when asked
    g_now.clear();
    g_now.control(*Main_Form());
    bool overlay = g_overlay.shown && g_overlay.shown();
    g_now.add(overlay);
    if (overlay) g_now.add(g_overlay.revision());
    ++g_surface_epoch;  // drawing from here on is told apart from what was just described
    // A message box draws itself over everything: its state is not described, so it always
    // composites (the picture comparison in show() still spares the host an unchanged frame).
    if (g_have_shown && !Msg_Open() && g_now == g_shown) {
        g_present_pending = false;
        return;
    }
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

}  // namespace platform
