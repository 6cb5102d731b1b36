/*
 * Runs modal message boxes as a stack. Msg_Box pushes a box that lives in its own stack frame,
 * then pumps events until that box has an answer or the program ends. Keys, clicks and Msg_Answer
 * reach it from inside those events and act on the innermost box alone, by writing its answer
 * through close_top. Drawing and click testing share one layout function, so the buttons respond
 * where they are drawn.
 */
#include "platform/language.h"
#include "platform/forms/msgbox.h"

#include <algorithm>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/forms/caption.h"
#include "platform/forms/events.h"
#include "platform/forms/forms.h"
#include "platform/text.h"

namespace platform {

namespace {

struct OpenBox {
    std::string text;
    MsgButtons buttons;
    int answer = 0;   // 0 while open
    int focus = 0;    // index of the focused button
};

// These point at locals of the Msg_Box calls still running and own nothing, so an entry must leave
// the vector before its call returns.
std::vector<OpenBox*> g_boxes;  // open boxes, innermost last
int g_last = 0;                 // answer of the last closed box
int g_count = 0;                // boxes shown so far

struct Layout {
    int x, y, w, h;
    std::vector<std::string> lines;
    struct Btn { int x, y, w, h; int answer; std::string caption; };
    std::vector<Btn> buttons;
};

FontSpec box_font() {
    FontSpec f;
    f.points = 9;
    f.bold = false;
    return f;
}

constexpr int kButtonW = 70, kButtonH = 22, kButtonGap = 6;
constexpr int kTextWidth = 280;  // the widest a line of the box's text gets

struct ButtonKind {
    int answer;
    const char* name;  // the runner's: MsgBox.OK
    const char* caption;
};
// The order matters: a box's focus is an index into this list, and Msg_Key and Msg_Focus take
// index 0 to be Yes and the other to be No. Captions stay untranslated here; button_control passes
// them through Tr.
std::vector<ButtonKind> kinds_of(MsgButtons buttons) {
    if (buttons == MsgButtons::Ok) return {{Msg_Ok, "OK", Tr_Noop("OK")}};
    return {{Msg_Yes, "Yes", Tr_Noop("はい(Y)")}, {Msg_No, "No", Tr_Noop("いいえ(N)")}};
}

std::unique_ptr<Control> button_control(const std::string& name, const std::string& caption) {
    auto c = std::make_unique<Control>(Kind::Button, nullptr, "MsgBox." + name);
    c->Width = kButtonW;
    c->Height = kButtonH;
    c->Font = box_font();
    c->Caption = Tr(caption);
    return c;
}

// Sizes the box to its text and buttons and centres it in the picture. Nothing is cached, so each
// click and each drawing computes it again.
Layout layout(const OpenBox& b) {
    Layout l;
    FontSpec font = box_font();
    // CR LF and LF break lines; a longer line breaks as the language breaks its lines (at
    // blanks in English, between characters in Japanese), never inside a number.
    l.lines = Wrap_Text(b.text, font, kTextWidth, true);
    int text_w = 0;
    for (auto& s : l.lines) text_w = std::max(text_w, Text_Width(s, font));
    int lh = Line_Height(font);
    for (const ButtonKind& k : kinds_of(b.buttons))
        l.buttons.push_back({0, 0, kButtonW, kButtonH, k.answer, k.caption});
    // The last button has no gap after it: two buttons take 2 * 76 - 6 = 146.
    int buttons_w = int(l.buttons.size()) * (kButtonW + kButtonGap) - kButtonGap;
    l.w = std::max({text_w + 32, buttons_w + 32, 120});
    // From the top: 20 for the title area, 8 of space, the text, 12 of space, the buttons and 10
    // below them. Msg_Render starts the text at 28 to match, and the buttons start 32 (22 + 10)
    // above the bottom edge.
    l.h = 20 + 8 + lh * int(l.lines.size()) + 12 + kButtonH + 10;
    l.x = (kPictureWidth - l.w) / 2;
    l.y = (kPictureHeight - l.h) / 2;
    int bx = l.x + (l.w - buttons_w) / 2, by = l.y + l.h - 32;
    for (auto& btn : l.buttons) {
        btn.x = bx;
        btn.y = by;
        bx += kButtonW + kButtonGap;
    }
    return l;
}

// Only records the answer. The box stays on the stack, and so still counts as open, until its
// Msg_Box loop sees the answer and returns.
void close_top(int answer) {
    if (g_boxes.empty()) return;
    g_boxes.back()->answer = answer;
}

}  // namespace

int Msg_Box(const std::string& text, MsgButtons buttons) {
    OpenBox box{text, buttons};
    g_boxes.push_back(&box);
    ++g_count;
    // The emptiness test is needed because Msg_Close_All or Msg_Reset may have cleared the stack
    // while this call was waiting, and pop_back on an empty vector is undefined.
    struct Pop {  // also when Program_End unwinds through the box
        ~Pop() { if (!g_boxes.empty()) g_boxes.pop_back(); }
    } pop;
    const uint32_t opened = Host_Tick();
    while (box.answer == 0 && !Program_Ended()) {
        Do_Events_Until(Tick() + 1000);
        // The answer is tested again because the events just run may have set it; an answer that
        // arrives on the last pass counts, however long the wait was.
        if (box.answer == 0 && Headless() && Tick_Diff(Host_Tick(), opened) > int32_t(kHeadlessBoxPatienceMs))
            throw Unanswered_Box(text);
    }
    // This is 0 when the program ended before anybody answered. An exception skips the line,
    // leaving the previous box's answer in place.
    g_last = box.answer;
    return box.answer;
}

bool Msg_Open() { return !g_boxes.empty(); }
std::string Msg_Text() { return g_boxes.empty() ? std::string() : g_boxes.back()->text; }
int Msg_Last() { return g_last; }
int Msg_Focus() {
    if (g_boxes.empty()) return 0;
    const OpenBox& b = *g_boxes.back();
    return b.buttons == MsgButtons::Ok ? Msg_Ok : b.focus == 0 ? Msg_Yes : Msg_No;
}
int Msg_Count() { return g_count; }
void Msg_Answer(int answer) { close_top(answer); }
void Msg_Reset() { g_boxes.clear(); g_last = 0; g_count = 0; }
void Msg_Close_All() { g_boxes.clear(); }

std::vector<std::unique_ptr<Control>> Msg_Buttons(MsgButtons buttons) {
    std::vector<std::unique_ptr<Control>> controls;
    for (const ButtonKind& k : kinds_of(buttons)) controls.push_back(button_control(k.name, k.caption));
    return controls;
}

// Tab and the arrows are used up even in an OK box, where there is no other button to move to.
// Their repeats still move the focus, since only the pressing keys are held back.
bool Msg_Key(int key, int, bool repeat) {
    if (g_boxes.empty()) return false;
    OpenBox& b = *g_boxes.back();
    bool yesno = b.buttons == MsgButtons::YesNo;
    bool press = key == keys::Enter || key == keys::Space || key == keys::Escape || key == keys::Yes || key == keys::No;
    if (repeat && press) return true;  // a key held from before the box opened answers nothing
    if (key == keys::Tab || (key >= keys::Left && key <= keys::Down)) {
        if (yesno) b.focus = 1 - b.focus;  // two buttons: every direction goes to the other one
    } else if (key == keys::Enter || key == keys::Space) {
        close_top(yesno ? (b.focus == 0 ? Msg_Yes : Msg_No) : Msg_Ok);
    } else if (key == keys::Escape) {
        // Escape gives the declining answer where there is one, whichever button has the focus.
        close_top(yesno ? Msg_No : Msg_Ok);
    } else if (yesno && key == keys::Yes) {
        close_top(Msg_Yes);
    } else if (yesno && key == keys::No) {
        close_top(Msg_No);
    } else {
        return false;
    }
    return true;
}

// A click beside the buttons returns false and leaves the box open.
bool Msg_Click(int x, int y) {
    if (g_boxes.empty()) return false;
    Layout l = layout(*g_boxes.back());
    for (auto& btn : l.buttons)
        if (x >= btn.x && y >= btn.y && x < btn.x + btn.w && y < btn.y + btn.h) {
            close_top(btn.answer);
            return true;
        }
    return false;
}

void Msg_Render(Surface& out) {
    if (g_boxes.empty()) return;
    const OpenBox& b = *g_boxes.back();
    Layout l = layout(b);
    FontSpec font = box_font();
    // Painted back to front: the shadow first, then the body over it, so only a strip 3 pixels
    // wide shows at the right and bottom.
    out.fill_box(l.x + 3, l.y + 3, l.w, l.h, 0x202020);  // drop shadow
    out.fill_box(l.x, l.y, l.w, l.h, 0xC0C0C0);
    out.box(l.x, l.y, l.w, l.h, 0x000000);
    out.fill_box(l.x + 1, l.y + 1, l.w - 2, 18, 0x000080);  // title bar
    Draw_Text(out, l.x + 6, l.y + 3, "VELDRAN", font, 0xFFFFFF);
    int lh = Line_Height(font);
    for (size_t i = 0; i < l.lines.size(); ++i)
        Draw_Text(out, l.x + 16, l.y + 28 + int(i) * lh, l.lines[i], font, 0x000000);
    for (size_t i = 0; i < l.buttons.size(); ++i) {
        const auto& btn = l.buttons[i];
        out.fill_box(btn.x, btn.y, btn.w, btn.h, 0xC0C0C0);
        out.box(btn.x, btn.y, btn.w, btn.h, int(i) == b.focus ? 0x000000 : 0x808080);
        // These white edges go over the outline just drawn, so the outline colour remains at the
        // right and bottom.
        out.fill_box(btn.x, btn.y, btn.w - 1, 1, 0xFFFFFF);
        out.fill_box(btn.x, btn.y, 1, btn.h - 1, 0xFFFFFF);
        // A throwaway control with the real button's size, font and translated caption lets the
        // shared caption layout place the text.
        Caption_Layout cap = Layout_Caption(*button_control("", btn.caption));
        for (size_t k = 0; k < cap.lines.size(); ++k)
            Draw_Text(out, btn.x + cap.lefts[k], btn.y + cap.top + int(k) * cap.line_height, cap.lines[k], cap.font,
                      0x000000);
        if (int(i) == b.focus) Draw_Focus_Mark(out, btn.x + 3, btn.y + 3, btn.w - 6, btn.h - 6);
    }
}

}  // namespace platform
