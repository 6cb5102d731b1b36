#include "platform/forms/focus.h"

#include <algorithm>

#include "platform/forms/list_box.h"
#include "platform/forms/pad.h"
#include "platform/forms/scroll_bar.h"

namespace platform {

namespace {

bool focusable_kind(Kind k) {
    return k == Kind::Button || k == Kind::CheckBox || k == Kind::OptionButton || k == Kind::TextBox ||
           k == Kind::ListBox || k == Kind::ScrollBar;
}

bool inside(const Control* scope, const Control* c) {
    for (const Control* p = c; p; p = p->parent)
        if (p == scope) return true;
    return false;
}

// The option buttons of `any`'s group (the option buttons of one parent and Group) that can
// take the focus, in layout order.
std::vector<Control*> group_of(const Form& f, const Control& any) {
    std::vector<Control*> group;
    for (Control* c : f.Layout_Order())
        if (c->kind == Kind::OptionButton && c->parent == any.parent && c->Group == any.Group && Can_Take_Focus(*c))
            group.push_back(c);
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

// Where a control stands among its siblings: a group of option buttons where the whole group does.
struct Extent {
    int left, top, width, height;
};
Extent extent_of(const Form& f, const Control& c) {
    Extent e{c.Left, c.Top, c.Width, c.Height};
    if (c.kind != Kind::OptionButton) return e;
    for (const Control* o : group_of(f, c)) {
        int right = std::max(e.left + e.width, o->Left + o->Width),
            bottom = std::max(e.top + e.height, o->Top + o->Height);
        e.left = std::min(e.left, o->Left);
        e.top = std::min(e.top, o->Top);
        e.width = right - e.left;
        e.height = bottom - e.top;
    }
    return e;
}

// A group laid out across: its first two buttons stand side by side (on one line, or the
// first of the lines it fills).
bool laid_across(const Form& f, const Control& option) {
    std::vector<Control*> group = group_of(f, option);
    if (group.size() < 2) return false;
    const Control &a = *group[0], &b = *group[1];
    return overlap(a.Top, a.Height, b.Top, b.Height) && !overlap(a.Left, a.Width, b.Left, b.Width);
}

// The next place along a line of `n` from `at`, round its ends or, when `wraps` is false, not
// past them (-1 then).
int next_place(int at, int n, bool forward, bool wraps) {
    int next = at + (forward ? 1 : -1);
    if (next >= 0 && next < n) return next;
    return wraps ? (next + n) % n : -1;
}

// From a button, a check box, a scroll bar or a group of option buttons: along the row (Left,
// Right) or the column (Up, Down) the control stands in, wrapping.  Every control there that
// can take the focus counts (a text box, a group of option buttons at its stop), so Down never
// leads upwards past one; a control alone in its line goes through the tab order instead.
void arrow_among_buttons(Form& f, Control& c, int key) {
    const bool across = key == keys::Left || key == keys::Right;
    const bool forward = key == keys::Right || key == keys::Down;
    const bool wraps = c.parent->ArrowsWrap;
    const Extent mine = extent_of(f, c);
    std::vector<std::pair<Extent, Control*>> line;
    for (Control* s : c.parent->children) {
        if (!Can_Take_Focus(*s) || (s->kind == Kind::OptionButton && group_stop(f, *s) != s && s != &c)) continue;
        Extent e = extent_of(f, *s);
        bool same_line =
            across ? overlap(e.top, e.height, mine.top, mine.height) : overlap(e.left, e.width, mine.left, mine.width);
        if (same_line || s == &c) line.emplace_back(e, s);
    }
    if (line.size() < 2) {
        if (wraps) Tab_Focus(f, !forward);
        return;
    }
    std::sort(line.begin(), line.end(), [across](const auto& a, const auto& b) {
        const Extent &x = a.first, &y = b.first;
        return across ? std::pair(x.left, x.top) < std::pair(y.left, y.top)
                      : std::pair(x.top, x.left) < std::pair(y.top, y.left);
    });
    int at = int(std::find_if(line.begin(), line.end(), [&c](const auto& p) { return p.second == &c; }) - line.begin());
    int next = next_place(at, int(line.size()), forward, wraps);
    if (next >= 0) focus_on(f, *line[size_t(next)].second);
}

// Within a group of option buttons the arrows move and select, as on the desktop.
void arrow_in_group(Form& f, Control& c, int key) {
    std::vector<Control*> group = group_of(f, c);
    auto it = std::find(group.begin(), group.end(), &c);
    if (group.size() < 2 || it == group.end()) return;
    bool forward = key == keys::Right || key == keys::Down;
    int next = next_place(int(it - group.begin()), int(group.size()), forward, c.parent->ArrowsWrap);
    if (next >= 0) Click_Control(*group[size_t(next)]);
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
// The controller's own directions: the d-pad and the left stick (not a button bound to an
// arrow); and the page's on-screen d-pad, which a touch player has in place of Tab.
bool from_pad_directions(const InputEvent& e) {
    return e.stick || e.touch || (e.pad >= int(PadButton::DPadUp) && e.pad <= int(PadButton::DPadRight));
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
    return focusable_kind(c.kind) && c.TabStop && c.Shown() && Enabled_Along_Chain(c);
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
        if (cancel && !e.repeat && !Press_Guarded(*cancel)) Click_Control(*cancel);
        return cancel != nullptr;
    }
    Control* c = f.focus;
    if (!c || !Can_Take_Focus(*c)) return false;
    const bool pressable = c->kind == Kind::Button || c->kind == Kind::CheckBox || c->kind == Kind::OptionButton;
    const bool up_or_down = key == keys::Up || key == keys::Down;
    if (pressable && is_arrow(key)) {
        if (c->kind == Kind::OptionButton && !(up_or_down && laid_across(f, *c))) arrow_in_group(f, *c, key);
        else arrow_among_buttons(f, *c, key);
        return true;
    }
    if (c->kind == Kind::ScrollBar && is_arrow(key)) {
        if (up_or_down) arrow_among_buttons(f, *c, key);
        else Scroll_Bar_Step(*c, key == keys::Left ? -c->SmallChange : c->SmallChange);
        return true;
    }
    if (pressable && is_press(key)) {
        // A held key presses once: its repeat must not answer the next question; nor does a
        // key that comes right after the button appeared.
        if (!e.repeat && !Press_Guarded(*c)) press(*c, e);
        return true;
    }
    if (c->kind == Kind::ListBox && (key == keys::Up || key == keys::Down)) {
        list_step(*c, key == keys::Up ? -1 : 1);
        return true;
    }
    // Enter in a one-line text box (a controller's A) is done with it: the default button.
    if (c->kind == Kind::TextBox && !c->MultiLine && key == keys::Enter) {
        Control* done = default_button(f);
        if (done && !e.repeat && !Press_Guarded(*done)) Click_Control(*done);
        return done != nullptr;
    }
    // A controller (or a phone) has no Tab at hand to leave a one-line text box by (the name
    // box that a new game opens on): there its d-pad's and its stick's up and down go to the
    // previous and the next control.
    if (c->kind == Kind::TextBox && !c->MultiLine && from_pad_directions(e) && (key == keys::Up || key == keys::Down))
        return Tab_Focus(f, key == keys::Up);
    return false;  // a text box keeps its arrows; other keys go to the control's own handler
}

}  // namespace platform
