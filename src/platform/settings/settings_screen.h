#pragma once
// The host's settings screen: F1 (a controller's Guide button, or the right mouse button)
// opens it over the game's picture and holds the game's clock still while it is open.  Three
// pages: the window and the sound (scale, whole screen, the two volumes with a test sound, the
// language, and "quit", which ends the game as closing the window does), the keys and the
// controller buttons of the actions (choose one, press the new key or button; a key another
// action has is refused, a button trades places; "defaults").  Escape or F1 closes it and
// writes the settings file.  Keys, controller and mouse all work in it.
//
// It is a window of the forms toolkit of its own, drawn over the main one: labels, buttons,
// option buttons, a check box and scroll bars, with the toolkit's focus, focus mark, drawing
// and hit-testing.  The screen itself only keeps the keys of the host (F1, and Tab for the
// next page) and the wait for a new key or button.
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/forms/forms.h"

namespace platform {

// Puts the screen in place: it takes the input it wants before the game and draws itself over
// the window picture.  `test_wave` is the effect played when the effects volume changes;
// `effects_allowed` is false when the effects are off for the whole run.
void Install_Settings_Screen(int test_wave, bool effects_allowed);
void Reset_Settings_Screen();  // closed, first page, nothing held; its window made anew

// The whole input filter: true for an event the screen keeps from the game.
bool Settings_Screen_Input(const InputEvent& e);

enum class Page { Window, Keys, Pad };
enum class Capture { None, Key, Button };

// Where the screen stands, as the scenario runner reads it.
struct SettingsScreenState {
    bool open = false;
    Page page = Page::Window;
    int row = 1;     // of the focus: 0 the page tabs, 1.. the page's rows, the buttons' row last
    int column = 0;  // on the tabs, the page; on the buttons' row, the button (0 "quit" or "defaults", 1 "close")
    Capture capture = Capture::None;
    std::string message;  // the bottom line's notice (why a key was refused), "" for none
    std::string hint;     // what the bottom line says where the focus is, when there is no notice
};
SettingsScreenState Settings_Screen();
// How many rows the page has (the buttons' row included), the tabs not counted.
int Settings_Screen_Rows(Page page);

// The screen's window, made on first use (the tests look at its controls).
Form& Settings_Screen_Form();
// Every hint the bottom line can show, in the current language (the tests measure them).
std::vector<std::string> Settings_Screen_Hints();

}  // namespace platform
