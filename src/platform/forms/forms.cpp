// The controls and the window that owns them: position, size, visibility, focus, the
// persistent picture of a picture area, and the main window of the run.
#include "platform/forms/forms.h"

#include <algorithm>

#include "platform/forms/draw.h"

namespace platform {

namespace {
Form* g_main_form = nullptr;  // the window that is shown and gets input
}  // namespace

Control::Control(Kind k, Control* p, std::string name) : kind(k), parent(p), Name(std::move(name)) {}

void Control::Move(int left, int top) { Left = left; Top = top; }

void Control::Move(int left, int top, int width, int height) {
    Left = left;
    Top = top;
    Resize(width, height);
}

void Control::Resize(int width, int height) {
    // Width and Height are public, so they can match while Image is still of another width; the
    // last test catches that. Kinds without a picture keep an empty Image and simply store the
    // sizes again.
    if (width == Width && height == Height && Image.width() == std::max(width, 0)) return;
    Width = width;
    Height = height;
    if (kind == Kind::Picture || kind == Kind::Window) {
        // The persistent picture keeps its top-left content, new parts take the back colour.
        Surface grown(std::max(width, 0), std::max(height, 0), BackColor);
        // Only drawn pixels carry over: going from 100 to 150 wide leaves 50 columns in BackColor,
        // and a back picture fills them only at the next Cls.
        Bit_Blt(grown, 0, 0, Image.width(), Image.height(), Image, 0, 0);
        Image = std::move(grown);
    }
}

void Control::Hide() {
    Visible = false;
    Form* f = Owner_Form();
    // Shown walks up the parents, so hiding a picture area also drops the focus from a control
    // inside it.
    if (f && f->focus && !f->focus->Shown()) f->focus = nullptr;
}

void Control::Set_Focus() {
    Form* f = Owner_Form();
    if (f && Shown() && Enabled) f->focus = this;
}

bool Control::Has_Focus() const {
    Form* f = Owner_Form();
    return f && f->focus == this;
}

void Control::Cls() {
    Image.resize(std::max(Width, 0), std::max(Height, 0), BackColor);
    if (has_picture_) Bit_Blt(Image, 0, 0, picture_.width(), picture_.height(), picture_, 0, 0);
    CurrentX = CurrentY = 0;
}

void Control::Print(const std::string& utf8) {
    // CurrentX indents only this line; the next starts at 0. Empty text still moves down one line.
    Draw_Text(Image, CurrentX, CurrentY, utf8, Font, ForeColor);
    CurrentY += Line_Height(Font);
    CurrentX = 0;
}

// Keeps a copy for later Cls calls and draws it at once over the present content, without resizing
// Image or the control.
void Control::Set_Picture(const Surface& picture) {
    picture_ = picture;
    has_picture_ = true;
    Bit_Blt(Image, 0, 0, picture_.width(), picture_.height(), picture_, 0, 0);
}

// What is already drawn in Image stays until the next Cls.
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

// The topmost control counts as 0 whatever its Left: a button at 10 in a picture area at 100 gives
// 110.
int Control::Screen_X() const { return parent ? parent->Screen_X() + Left : 0; }
int Control::Screen_Y() const { return parent ? parent->Screen_Y() + Top : 0; }

// ---------------------------------------------------------------- Form

Form::Form(std::string name, int w, int h) : Control(Kind::Window, nullptr, std::move(name)) {
    owner_ = this;
    // Must come before Resize, which fills the new picture with BackColor.
    BackColor = 0x000000;
    Resize(w, h);
}

Control* Form::Add(Kind k, Control* p, const std::string& name) {
    // owned_ keeps the control alive as long as the form and records creation order; the parent's
    // children list holds plain pointers in drawing order.
    owned_.push_back(std::make_unique<Control>(k, p ? p : this, name));
    Control* c = owned_.back().get();
    c->owner_ = this;
    c->parent->children.push_back(c);
    Init_Look(*c);
    return c;
}

void Form::Init_Look(Control& c) {
    switch (c.kind) {
    case Kind::Button:
    case Kind::CheckBox:
    case Kind::OptionButton:
    case Kind::ScrollBar:
        c.BackColor = kFace; c.ForeColor = 0x000000; break;
    case Kind::TextBox: case Kind::ListBox:
        c.BackColor = 0xFFFFFF; c.ForeColor = 0x000000; break;
    default: break;
    }
    // Copied once, so a later change of the form's Font does not reach existing controls.
    c.Font = Font;
}

Control* Form::Find(const std::string& name) {
    // With duplicate names the earliest created wins.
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
    // Reorders drawing among siblings only; Tab follows owned_ and is unaffected. The window
    // itself has no parent and must not be passed.
    auto& sib = c->parent->children;
    sib.erase(std::remove(sib.begin(), sib.end(), c), sib.end());
    sib.push_back(c);
}

void Set_Main_Form(Form* form) { g_main_form = form; }
Form* Main_Form() { return g_main_form; }

}  // namespace platform
