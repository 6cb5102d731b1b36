#pragma once
// A small forms toolkit: a window with child controls (picture areas, labels, buttons,
// check boxes, option buttons, text boxes, scroll bars, a list box), keyboard focus, key and
// click routing, and the composited window picture.  Drawing is persistent: a picture area
// keeps what was drawn into it until it is cleared.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/surface.h"
#include "platform/text.h"

namespace platform {

enum class Kind { Window, Picture, Label, Button, CheckBox, OptionButton, TextBox, ListBox, ScrollBar };

enum class Align { Left, Right, Center };

class Form;

class Control {
public:
    Control(Kind kind, Control* parent, std::string name);
    virtual ~Control() = default;

    Kind kind;
    Control* parent;
    std::string Name;                 // layout name, e.g. "Command9(0)"
    std::vector<Control*> children;   // drawing order: later children are drawn on top

    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true;
    bool Enabled = true;
    Colour BackColor = 0xFFFFFF;
    Colour ForeColor = 0x000000;
    FontSpec Font;
    std::string Caption;
    std::string CaptionSource;        // a fixed caption's Japanese text (Set_Fixed_Caption), "" for none
    std::string Text;                 // text boxes
    int Value = 0;                    // check boxes (0/1), option buttons (0/1), scroll bars (Min..Max)
    int Group = 0;                    // option buttons: those of one parent with the same Group are one group
    int Min = 0, Max = 100;           // scroll bars: the range of Value ...
    int SmallChange = 1;              // ... its step by an arrow key or an arrow of the bar ...
    int LargeChange = 10;             // ... and by a click on the track beside the thumb
    int MaxLength = 0;                // text boxes: characters, 0 = no limit
    bool MultiLine = false;           // text boxes
    bool Transparent = false;         // labels: no background
    bool WordWrap = true;             // labels
    bool AutoSize = false;            // labels
    bool ShowsNewest = false;         // labels: a caption taller than the label shows its last lines, as a log
    Align Alignment = Align::Left;    // labels
    bool AutoRedraw = true;           // picture areas: keep what is drawn
    bool TakesKeys = false;           // picture areas that get keys while they have the focus
    bool ArrowsWrap = true;           // pictures: the arrows go round a row or column of the controls
                                      // inside (false: they stop at its ends, and leave no line)
    bool TabStop = true;              // buttons, boxes and lists: Tab and the arrows may stop here
    bool Cancel = false;              // buttons: Escape presses it while it is shown and enabled
    bool Default = false;             // buttons: Enter in a one-line text box presses it, likewise
    std::vector<std::string> Items;   // list box entries
    int ListIndex = -1;               // list box selection
    int TopIndex = 0;                 // list box scroll
    std::string Composition;          // text boxes: the IME's composing text
    std::optional<uint32_t> PressesFrom;  // buttons: the host tick before which no press counts (Guard_Presses)

    // Picture areas and the window: the persistent picture and the print position.
    Surface Image;
    int CurrentX = 0, CurrentY = 0;

    std::function<void()> on_click;
    std::function<void(int key, int shift)> on_key_down;
    std::function<void(int key, int shift)> on_key_up;
    std::function<void()> on_change;  // text box text changed by typing, scroll bar moved by a key or click

    void Move(int left, int top);
    void Move(int left, int top, int width, int height);
    void Resize(int width, int height);
    void Show() { Visible = true; }
    void Hide();
    void Set_Focus();
    bool Has_Focus() const;
    void Cls();                        // clear the picture to the back colour (and back picture)
    void Print(const std::string& utf8);  // print a line at CurrentX/CurrentY and move down
    void Set_Picture(const Surface& picture);  // the background picture of a picture area
    void Clear_Picture();
    const Surface* Picture() const { return has_picture_ ? &picture_ : nullptr; }

    bool Shown() const;               // visible along the whole parent chain
    int Screen_X() const;             // position in window coordinates
    int Screen_Y() const;
    Form* Owner_Form() const { return owner_; }  // the window it is in; null for a control of none

private:
    friend class Form;
    Surface picture_;
    bool has_picture_ = false;
    Form* owner_ = nullptr;
};

class Form : public Control {
public:
    Form(std::string name, int client_width, int client_height);

    // Creates a child control of `parent` (null: the window itself).
    Control* Add(Kind kind, Control* parent, const std::string& name);
    Control* Find(const std::string& name);
    void Bring_To_Front(Control* c);
    // Every control in the order it was laid out (created): the order Tab follows.
    std::vector<Control*> Layout_Order() const;

    Control* focus = nullptr;         // the control with the keyboard focus, or null (the window)
    std::function<void(int key, int shift)> on_key_down;  // Form_KeyDown
    std::function<void(int key, int shift)> on_key_up;    // Form_KeyUp (sees every release)
    std::function<void()> on_resize;
    std::function<void()> on_close;   // the player closed the window

    void Render(Surface& out);        // composite the window picture

private:
    void Init_Look(Control& c);
    std::vector<std::unique_ptr<Control>> owned_;
};

// The main window of this run (the one whose picture is shown and that gets input).
void Set_Main_Form(Form* form);
Form* Main_Form();

// Routes one input event: to the open message box, the focused control or the window.
void Route_Input(const InputEvent& e);
// The same for a window drawn over the main one (Draw_Form_Controls), which has the input
// while it shows; the main window's message boxes are not its own.
void Route_Input(Form& form, const InputEvent& e);
// Draws a window's controls over `out` at their window positions (the window's own picture
// is not drawn: what lies under it shows between them).
void Draw_Form_Controls(Surface& out, const Form& form);
// Presses a control as a mouse click would (focus, toggle, handler).
void Click_Control(Control& c);
// A button that appears right after a page of text (a choice, "つづき") takes no press for a
// moment, so that a key or click meant for the page does not answer it unread: a key pressed
// or a mouse button gone down within kPressGuardMs of Guard_Presses does nothing there (a key
// held since before never presses a button: its repeats do not count).
constexpr uint32_t kPressGuardMs = 250;
void Guard_Presses(Control& c);
bool Press_Guarded(const Control& c);  // the moment is not over yet
// False when the control or one of its parents is disabled: a disabled container disables
// everything inside it.
bool Enabled_Along_Chain(const Control& c);
// Starts the host's text input (IME) while a shown text box has the focus, and stops it
// otherwise: an active IME would swallow the arrow keys.
void Sync_Text_Input();
bool Text_Input_On();  // a text box has the focus: typed keys are characters
// Composites the window and hands it to the host when something changed.
void Present_Frame();
// When a changed picture held back (frames are at least 15 ms apart) is due, if one is.
std::optional<uint32_t> Present_Due();
// The composited window picture as it is now.
const Surface& Window_Picture();
// The picture last handed to the host (what the window shows).
const Surface& Shown_Picture();
// Something the host draws over the whole window picture, message boxes included (its
// settings screen): `revision` changes whenever its picture does.
struct WindowOverlay {
    std::function<bool()> shown;
    std::function<uint64_t()> revision;
    std::function<void(Surface&)> draw;
};
void Set_Window_Overlay(WindowOverlay overlay);
// The focus mark: a dotted rectangle one pixel wide, a dot on every other pixel.
void Draw_Focus_Mark(Surface& out, int x, int y, int w, int h, Colour colour = 0x000000);
// Replaces a text box's text as typing would (its max length applies).
void Type_Text(Control& box, const std::string& utf8);

// Key codes of the key set every window reads (a letter's code is its capital's, 'Q' 81).
namespace keys {
constexpr int Backspace = 8, Tab = 9, Enter = 13, Escape = 27, Space = 32;
constexpr int Left = 37, Up = 38, Right = 39, Down = 40;
constexpr int F1 = 112;
// A message box's answers: the letters' own codes.
constexpr int Yes = 'Y', No = 'N';
}  // namespace keys

}  // namespace platform
