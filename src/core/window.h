#pragma once
// The main window Form1 as every module sees it: its controls, its six timers, and the few
// window events that modules below the shell raise.  The shell builds the window and its
// layout (shell/form1.h) and installs the event handlers.
#include <array>

#include "platform/forms/events.h"
#include "platform/forms/forms.h"

using platform::Control;

// The main window's client area.
constexpr int kWindowWidth = platform::kPictureWidth, kWindowHeight = platform::kPictureHeight;

extern platform::Form* Form1;               // the main window (353 x 261 client area)
extern Control* Init_Dialog;                // start-up notice panel
extern Control* Now_Loading;                // "現在初期化中です。"
extern Control* waku;                       // battle command frame
extern std::array<Control*, 4> Command9;    // battle menu buttons
extern Control* Bun;                        // battle message line
extern Control* ConfigWaku;                 // options panel
extern Control* Status;                     // status screen and item shop panel
extern std::array<Control*, 2> Command3;    // shop buttons "やめとく", "買う"
extern std::array<Control*, 2> Status_000;  // panel labels
extern std::array<Control*, 2> MenuEntry;  // the start menu's "はじめから" and "つづきから": a click chooses it
extern std::array<Control*, 4> TxtBox;      // TxtBox[1] floor table, TxtBox[3] scenario script
extern Control* Map_Map;                    // the current floor's map picture (never shown)
extern Control* Message;                    // the scene message window
extern std::array<Control*, 51> CG;         // off-screen picture buffers (CG[1..50] made at the new game)
extern Control* daun;                       // staging picture area
extern std::array<Control*, 2> Command2;    // scene choice buttons "1番", "2番"
extern Control* Label2;                     // a click advances scene text
extern Control* bunbun;                     // scene text
extern Control* mess;                       // battle and panel messages
extern Control* Fie_Status;                 // field status column beside the map

extern platform::Timer Timer1;  // 100 ms battle tick
extern platform::Timer Timer2;  // 2000 ms music keep-alive
extern platform::Timer Timer3;  // 40 ms map input and walking
extern platform::Timer Timer4;  // 1 ms one-shot: start the map
extern platform::Timer Timer5;  // 60 ms start-up and opening
extern platform::Timer Timer6;  // 60 ms ending

// The window's inner width (the panels slide in from it).
int Form_Inner_Width();

// The window events that modules below the shell raise: a scene ending the game unloads the
// window, the auto-map hands its keys to the panel's own key handler, and a load that has put
// the saved game in place has the window show it (her floor, the options and the news).  The
// shell installs the handlers when it builds Form1.
struct WindowEvents {
    void (*unload)() = nullptr;                             // Form_Unload
    void (*status_key_down)(int key, int shift) = nullptr;  // Status_KeyDown
    void (*game_loaded)() = nullptr;                        // Show_Loaded_Game
};
void Set_Window_Events(const WindowEvents& events);
// Without a window (a test of one module) the unload still ends the program; the others do
// nothing.
[[noreturn]] void Raise_Form_Unload();
void Raise_Status_KeyDown(int key, int shift);
void Raise_Game_Loaded();
