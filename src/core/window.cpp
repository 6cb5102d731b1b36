/*
 * Defines the shared pointers to the main window and its controls, null until assigned, together
 * with the timers. Other modules reach the installed handlers through the Raise functions, which
 * look in one table and skip an empty entry.
 */
#include "core/window.h"

platform::Form* Form1 = nullptr;
Control* Init_Dialog = nullptr;
Control* Now_Loading = nullptr;
Control* waku = nullptr;
std::array<Control*, 4> Command9{};
Control* Bun = nullptr;
Control* ConfigWaku = nullptr;
Control* Status = nullptr;
std::array<Control*, 2> Command3{};
std::array<Control*, 2> Status_000{};
std::array<Control*, 2> MenuEntry{};
std::array<Control*, 4> TxtBox{};
Control* Map_Map = nullptr;
Control* Message = nullptr;
std::array<Control*, 51> CG{};
Control* daun = nullptr;
std::array<Control*, 2> Command2{};
Control* Label2 = nullptr;
Control* bunbun = nullptr;
Control* mess = nullptr;
Control* Fie_Status = nullptr;

platform::Timer Timer1("Timer1");
platform::Timer Timer2("Timer2");
platform::Timer Timer3("Timer3");
platform::Timer Timer4("Timer4");
platform::Timer Timer5("Timer5");
platform::Timer Timer6("Timer6");

namespace {
WindowEvents g_events;  // installed by the shell with Form1
}

int Form_Inner_Width() { return Form1 ? Form1->Width : kWindowWidth; }

// Replaces the whole table, so a handler left null in events is switched off.
void Set_Window_Events(const WindowEvents& events) { g_events = events; }

void Raise_Form_Unload() {
    if (g_events.unload) g_events.unload();
    // Set once the handler has returned; the throw then leaves the caller even when no handler is
    // installed.
    platform::Set_Program_Ended(true);
    throw platform::Program_End{};
}

void Raise_Status_KeyDown(int key, int shift) {
    if (g_events.status_key_down) g_events.status_key_down(key, shift);
}

void Raise_Game_Loaded() {
    if (g_events.game_loaded) g_events.game_loaded();
}
