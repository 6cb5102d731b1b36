// Input routing: keys to the open message box, the focused control or the window; clicks to
// the control under the pointer; typed and composed text to the focused text box.
#include "platform/forms/forms.h"

#include <algorithm>
#include <map>

#include "platform/clock.h"
#include "platform/forms/draw.h"
#include "platform/forms/focus.h"
#include "platform/forms/list_box.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/scroll_bar.h"
#include "platform/utf8.h"

namespace platform {

namespace {
bool g_text_input_on = false;  // the host's text input (IME) is started
Control* g_pressed = nullptr;  // control under a mouse button held down
uint32_t g_pressed_at = 0;     // the host tick that mouse button went down
// Keys held down, each with the control that had the focus when it went down (null: the
// window itself), or that its own presses moved the focus to.  Only compared, never used.
std::map<int, const Control*> g_held_keys;
}  // namespace

const Control* Pressed_Control() { return g_pressed; }

namespace {
// A press that began at `pressed_at` comes too soon for a guarded button.
bool press_refused(const Control& c, uint32_t pressed_at) {
    return c.PressesFrom && Tick_Diff(pressed_at, *c.PressesFrom) < 0;
}
}  // namespace

void Guard_Presses(Control& c) { c.PressesFrom = Host_Tick() + kPressGuardMs; }

bool Press_Guarded(const Control& c) { return press_refused(c, Host_Tick()); }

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
        if (ch == U'\r' || ch == U'\n') {
            if (!box.MultiLine) continue;
        }
        if (box.MaxLength > 0 && int(now.size()) >= box.MaxLength) break;
        now += ch;
    }
    box.Text = Utf8_Encode(now);
    if (box.on_change) box.on_change();
}

// A held key's auto-repeat goes only where its press went.  Once the focus is elsewhere (a
// battle menu, a scene or a panel that opened while an arrow was held for walking, say), the
// repeats answer nothing there: they would turn the pages or move the focus unasked.
bool repeat_of_a_key_pressed_elsewhere(const Form& f, const InputEvent& e) {
    if (!e.repeat) {
        g_held_keys[e.key] = f.focus;
        return false;
    }
    auto held = g_held_keys.find(e.key);
    return held == g_held_keys.end() || held->second != f.focus;
}

// The main window's message box, when one is open: it takes the main window's input.
bool box_open(const Form& f) { return &f == Main_Form() && Msg_Open(); }

void key_down(Form& f, const InputEvent& e) {
    const int key = e.key;
    if (box_open(f)) {
        Msg_Key(key, e.shift, e.repeat);
        return;
    }
    Control* c = f.focus;
    if (c && (!c->Shown() || !Enabled_Along_Chain(*c))) {
        f.focus = nullptr;
        c = nullptr;
    }
    if (repeat_of_a_key_pressed_elsewhere(f, e)) return;
    if (Focus_Key(f, e)) {
        g_held_keys[key] = f.focus;  // an arrow held along a row keeps moving the focus
        return;
    }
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
    if (c && (c->kind == Kind::Button || c->TakesKeys || c->kind == Kind::CheckBox || c->kind == Kind::OptionButton ||
              c->kind == Kind::ListBox || c->kind == Kind::ScrollBar)) {
        if (c->on_key_down) c->on_key_down(key, e.shift);
        return;
    }
    if (f.on_key_down) f.on_key_down(key, e.shift);
}

void key_up(Form& f, int key, int shift) {
    g_held_keys.erase(key);
    if (box_open(f)) return;
    Control* c = f.focus;
    if (c && c->Shown() && c->on_key_up) c->on_key_up(key, shift);
    if (f.on_key_up) f.on_key_up(key, shift);
}

}  // namespace

void Click_Control(Control& c) {
    if (!c.Shown() || !Enabled_Along_Chain(c)) return;
    Form* f = c.Owner_Form();
    if (f &&
        (c.kind == Kind::Button || c.kind == Kind::Picture || c.kind == Kind::TextBox || c.kind == Kind::CheckBox ||
         c.kind == Kind::OptionButton || c.kind == Kind::ListBox || c.kind == Kind::ScrollBar))
        f->focus = &c;
    if (c.kind == Kind::CheckBox) c.Value = c.Value ? 0 : 1;
    if (c.kind == Kind::OptionButton) {
        for (Control* sib : c.parent->children)
            if (sib->kind == Kind::OptionButton && sib->Group == c.Group) sib->Value = 0;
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
    if (Form* f = Main_Form()) Route_Input(*f, e);
}

void Route_Input(Form& form, const InputEvent& e) {
    Form* f = &form;
    using T = InputEvent::Type;
    switch (e.type) {
    case T::KeyDown: key_down(*f, e); break;
    case T::KeyUp: key_up(*f, e.key, e.shift); break;
    case T::MouseDown:
        if (box_open(*f)) {
            Msg_Click(e.x, e.y);
            break;
        }
        g_pressed = hit(*f, e.x, e.y);
        g_pressed_at = Host_Tick();
        if (g_pressed && g_pressed->kind == Kind::ListBox && Enabled_Along_Chain(*g_pressed) &&
            List_Bar_Press(*g_pressed, e.x - g_pressed->Screen_X(), e.y - g_pressed->Screen_Y()))
            g_pressed = nullptr;  // the scroll bar took the press: no click follows
        if (g_pressed && g_pressed->kind == Kind::ScrollBar && Enabled_Along_Chain(*g_pressed)) {
            Control& bar = *g_pressed;
            g_pressed = nullptr;  // the bar moves on the press; no click follows
            if (bar.TabStop) bar.Set_Focus();
            Scroll_Bar_Press(bar, e.x - bar.Screen_X(), e.y - bar.Screen_Y());
        }
        break;
    case T::MouseUp: {
        if (box_open(*f)) break;
        Control* c = hit(*f, e.x, e.y);
        Control* was = g_pressed;
        g_pressed = nullptr;
        if (c && c == was && !press_refused(*c, g_pressed_at)) {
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
        if (box_open(*f)) break;
        // The list under the pointer scrolls, else the focused one.
        Control* c = hit(*f, e.x, e.y);
        if (!c || c->kind != Kind::ListBox) c = f->focus;
        if (c && c->kind == Kind::ListBox && c->Shown() && Enabled_Along_Chain(*c)) List_Wheel(*c, e.wheel);
        break;
    }
    case T::Text:
        if (f->focus && f->focus->kind == Kind::TextBox && !box_open(*f)) {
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
        if (Control* c = f->Find(e.text); c && !Press_Guarded(*c)) Click_Control(*c);
        break;
    }
    Sync_Text_Input();
}

}  // namespace platform
