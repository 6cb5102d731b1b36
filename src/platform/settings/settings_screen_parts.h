#pragma once
// Inside the settings screen: its window and controls (settings_screen_form.cpp) and what they
// do (settings_screen.cpp).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/settings/host_settings.h"
#include "platform/settings/settings_screen.h"

namespace platform::settings_screen {

// What the screen keeps besides its controls.
struct State {
    bool open = false;
    Page page = Page::Window;
    Capture capture = Capture::None;
    Action captured{};      // the action whose new key or button is awaited
    std::string message;    // the bottom line's notice, "" for none
    bool refused = false;   // the notice says why something was refused
    uint64_t revision = 0;  // counts every change of the picture
};
State& Now();

// A row of a page: the controls in it that can take the focus, and every control of it.
struct Row {
    std::vector<Control*> stops;
    std::vector<Control*> all;
    Action action{};  // a binding row's
};

// The screen's window and its controls, made on first use.
struct Controls {
    std::unique_ptr<Form> form;
    Control* panel = nullptr;
    std::array<Control*, 3> tabs{};  // option buttons, by page
    std::vector<Control*> scale;     // option buttons: auto, then 1 to 4
    Control* fullscreen = nullptr;   // a check box
    Control* music = nullptr;        // scroll bars, and the labels beside them
    Control* music_value = nullptr;
    Control* effects = nullptr;
    Control* effects_value = nullptr;
    std::vector<Control*> languages;          // option buttons: every language, then auto
    std::vector<std::string> language_codes;  // theirs: "ja", "en", ..., "auto"
    std::array<std::vector<Row>, 3> rows;     // by page, the buttons' row not among them
    Control* quit = nullptr;                  // the buttons' row: "quit" or "defaults", and "close"
    Control* defaults = nullptr;
    Control* close = nullptr;
    Control* message = nullptr;  // the bottom line
};
Controls& Screen();
void Forget_Screen();  // the next use makes the window anew

void Show_Page(Page page);
// Every control from the settings in force, and the bottom line from the state.
void Refresh();
// The controls of the page's buttons' row, left to right.
std::vector<Control*> Buttons_Row(Page page);
std::string Hint();
void Lay_Out_Languages();  // after a change of language: the names take their new widths

// What the controls do (settings_screen.cpp).
void Choose_Scale(int scale);
void Set_Fullscreen(bool on);
void Set_Volume(bool music, int volume);
void Play_Test_Sound();
void Choose_Language(const std::string& code);
void Await(Action action, Capture what);
void Restore_Defaults();
void Close_Screen();
void Quit_Game();

}  // namespace platform::settings_screen
