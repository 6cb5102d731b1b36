#pragma once
// The host's settings screen: F1 (a controller's Guide button, or the right mouse button)
// opens it over the game's picture, in the game's look, and holds the game's clock still
// while it is open.  Three pages: the window and the sound (scale, whole screen, the two
// volumes with a test sound, and "quit", which ends the game as closing the window does), the
// keys and the controller buttons of the actions (choose one, press the new key or button; a
// key another action has is refused; "defaults").  Escape or F1 closes it and writes the
// settings file.  Keys, controller and mouse all work in it.
#include <cstdint>
#include <string>

#include "platform/backend.h"
#include "platform/surface.h"

namespace platform {

// Puts the screen in place: it takes the input it wants before the game and draws itself over
// the window picture.  `test_wave` is the effect played when the effects volume changes;
// `effects_allowed` is false when the effects are off for the whole run.
void Install_Settings_Screen(int test_wave, bool effects_allowed);
void Reset_Settings_Screen();  // closed, first page, nothing held

// The whole input filter: true for an event the screen keeps from the game.
bool Settings_Screen_Input(const InputEvent& e);

enum class Page { Window, Keys, Pad };
enum class Capture { None, Key, Button };

struct SettingsScreenState {
    bool open = false;
    Page page = Page::Window;
    int row = 1;          // 0: the page tabs; 1..: the page's rows (the last one holds the buttons)
    int column = 0;       // on the tabs, the page; on the buttons row, the button
    Capture capture = Capture::None;
    std::string message;  // the line at the bottom: a hint, or why a key was refused
    bool refused = false; // the message says why something was refused
    uint64_t revision = 0;
};
const SettingsScreenState& Settings_Screen();
// How many rows the page has (the buttons row included), the tabs not counted.
int Settings_Screen_Rows(Page page);

void Draw_Settings_Screen(Surface& out);
// The bottom line's hint for the place `st` is at (what Enter or the arrows do there).
std::string Settings_Screen_Hint(const SettingsScreenState& st);

}  // namespace platform
