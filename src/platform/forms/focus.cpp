#include "platform/forms/focus.h"

#include <algorithm>

#include "platform/forms/list_box.h"
#include "platform/forms/pad.h"

namespace platform {

namespace {

bool focusable_kind(Kind k) {
    return k == Kind::Button || k == Kind::CheckBox || k == Kind::OptionButton || k == Kind::TextBox ||
           k == Kind::ListBox;
}

bool inside(const Control* scope, const Control* c) {
    for (const Control* p = c; p; p = p->parent)
        if (p == scope) return true;
    return false;
}

// The option buttons of `any`'s group (the option buttons of one parent) that can take the
// focus, in layout order.
std::vector<Control*> group_of(const Form& f, const Control& any) {
    std::vector<Control*> group;
    for (Control* c : f.Layout_Order())
        if (c->kind == Kind::OptionButton && c->parent == any.parent && Can_Take_Focus(*c)) group.push_back(c);
    return group;
}

// Tab stops at a group of option buttons once: at the focused one, else the selected one,
// else the first.
Control* group_stop(const Form& f, const Control& any) {
    std::vector<Control*> group = group_of(f, any);
    if (group.empty()) return nullptr;
    for (Control* c : group)
        if (c == f.focus) return c;
    for (Control* c : group)
        if (c->Value) return c;
    return group.front();
}

std::vector<Control*> tab_stops(const Form& f, const Control* scope) {
    std::vector<Control*> stops;
    for (Control* c : f.Layout_Order()) {
        if (!Can_Take_Focus(*c) || (scope && !inside(scope, c))) continue;
        if (c->kind == Kind::OptionButton && group_stop(f, *c) != c) continue;
        stops.push_back(c);
    }
    return stops;
}

void focus_on(Form& f, Control& c) { f.focus = &c; }

bool overlap(int a0, int a_len, int b0, int b_len) { return a0 < b0 + b_len && b0 < a0 + a_len; }

// From a button or a check box: along the row (Left, Right) or the column (Up, Down) the
// control stands in, wrapping.  Every control there that can take the focus counts (a text box,
// a group of option buttons at its stop), so Down never leads upwards past one; a control
// alone in its line goes through the tab order instead.
void arrow_among_buttons(Form& f, Control& c, int key) {
    const bool across = key == keys::Left || key == keys::Right;
    const bool forward = key == keys::Right || key == keys::Down;
    std::vector<Control*> line;
    for (Control* s : c.parent->children) {
        if (!Can_Take_Focus(*s) || (s->kind == Kind::OptionButton && group_stop(f, *s) != s)) continue;
        bool same_line = across ? overlap(s->Top, s->Height, c.Top, c.Height) : overlap(s->Left, s->Width, c.Left, c.Width);
        if (same_line || s == &c) line.push_back(s);
    }
    if (line.size() < 2) {
        Tab_Focus(f, !forward);
        return;
    }
    std::sort(line.begin(), line.end(), [across](const Control* a, const Control* b) {
        return across ? std::pair(a->Left, a->Top) < std::pair(b->Left, b->Top)
                      : std::pair(a->Top, a->Left) < std::pair(b->Top, b->Left);
    });
    auto at = std::find(line.begin(), line.end(), &c) - line.begin();
    int n = int(line.size());
    focus_on(f, *line[size_t((at + (forward ? 1 : n - 1)) % n)]);
}

// Within a group of option buttons the arrows move and select, as on the desktop.
void arrow_in_group(Form& f, Control& c, int key) {
    std::vector<Control*> group = group_of(f, c);
    auto it = std::find(group.begin(), group.end(), &c);
    if (group.size() < 2 || it == group.end()) return;
    int n = int(group.size()), at = int(it - group.begin());
    bool forward = key == keys::Right || key == keys::Down;
    Click_Control(*group[size_t((at + (forward ? 1 : n - 1)) % n)]);
}

void list_step(Control& list, int step) {
    int target = list.ListIndex + step;
    if (target < 0 || target >= int(list.Items.size())) return;
    list.ListIndex = target;
    List_Show_Selected(list);
    if (list.on_click) list.on_click();  // a new selection, as a click would make it
}

Control* cancel_button(const Form& f) {
    for (Control* c : f.Layout_Order())
        if (c->kind == Kind::Button && c->Cancel && Can_Take_Focus(*c)) return c;
    return nullptr;
}

Control* default_button(const Form& f) {
    for (Control* c : f.Layout_Order())
        if (c->kind == Kind::Button && c->Default && Can_Take_Focus(*c)) return c;
    return nullptr;
}

bool is_arrow(int key) { return key >= keys::Left && key <= keys::Down; }
// The controller's own directions: the d-pad and the left stick (not a button bound to an arrow).
bool from_pad_directions(const InputEvent& e) {
    return e.stick || (e.pad >= int(PadButton::DPadUp) && e.pad <= int(PadButton::DPadRight));
}
bool is_press(int key) { return key == keys::Enter || key == keys::Space; }

// Enter and Space press a button, tick or clear a check box, pick an option button.
void press(Control& c, const InputEvent& e) {
    if (c.kind == Kind::Button && c.on_key_down) c.on_key_down(e.key, e.shift);
    if (c.kind == Kind::OptionButton && c.Value) return;  // picked already
    Click_Control(c);
}

}  // namespace

bool Can_Take_Focus(const Control& c) {
    if (!focusable_kind(c.kind) || !c.TabStop || !c.Shown() || !Enabled_Along_Chain(c)) return false;
    return !(c.kind == Kind::Button && c.Caption == kBlankCaption);
}

bool Tab_Focus(Form& f, bool backwards) {
    Control* c = f.focus;
    const Control* scope = c && c->kind == Kind::Picture ? c : nullptr;
    std::vector<Control*> stops = tab_stops(f, scope);
    if (stops.empty()) return false;
    auto it = std::find(stops.begin(), stops.end(), c);
    Control* target;
    if (it == stops.end()) {
        target = backwards ? stops.back() : stops.front();
    } else {
        int n = int(stops.size()), at = int(it - stops.begin());
        target = stops[size_t((at + (backwards ? n - 1 : 1)) % n)];
    }
    focus_on(f, *target);
    return true;
}

bool Focus_Key(Form& f, const InputEvent& e) {
    const int key = e.key;
    // While the input method composes in a text box, its keys (Escape, Tab, Enter) are its own.
    if (f.focus && f.focus->kind == Kind::TextBox && !f.focus->Composition.empty()) return false;
    if (key == keys::Tab) return Tab_Focus(f, (e.shift & kShiftMask) != 0);
    if (key == keys::Escape) {
        Control* cancel = cancel_button(f);
        if (cancel && !e.repeat) Click_Control(*cancel);
        return cancel != nullptr;
    }
    Control* c = f.focus;
    if (!c || !Can_Take_Focus(*c)) return false;
    const bool pressable = c->kind == Kind::Button || c->kind == Kind::CheckBox || c->kind == Kind::OptionButton;
    if (pressable && is_arrow(key)) {
        if (c->kind == Kind::OptionButton) arrow_in_group(f, *c, key);
        else arrow_among_buttons(f, *c, key);
        return true;
    }
    if (pressable && is_press(key)) {
        if (!e.repeat) press(*c, e);  // a held key presses once: its repeat must not answer the next question
        return true;
    }
    if (c->kind == Kind::ListBox && (key == keys::Up || key == keys::Down)) {
        list_step(*c, key == keys::Up ? -1 : 1);
        return true;
    }
    // Enter in a one-line text box (a controller's A) is done with it: the default button.
    if (c->kind == Kind::TextBox && !c->MultiLine && key == keys::Enter) {
        Control* done = default_button(f);
        if (done && !e.repeat) Click_Control(*done);
        return done != nullptr;
    }
    // A controller has no Tab at hand to leave a one-line text box by (the name box that a new
    // game opens on): there its d-pad's and its stick's up and down go to the previous and the
    // next control.
    if (c->kind == Kind::TextBox && !c->MultiLine && from_pad_directions(e) && (key == keys::Up || key == keys::Down))
        return Tab_Focus(f, key == keys::Up);
    return false;  // a text box keeps its arrows; other keys go to the control's own handler
}

}  // namespace platform
