#pragma once
// The title screen and the start menu, drawn on the panel Status and driven by Timer5.
#include <array>
#include <cstdint>

// OpeningState: where the opening is.
constexpr int32_t kOpeningNotRunning = 0;   // before it starts and after it hands over to the map
constexpr int32_t kOpeningTitle = 1;        // the title waits for "何かキーを押してください"
constexpr int32_t kOpeningWipeDue = 2;      // a key was pressed: the next step wipes the title
constexpr int32_t kOpeningMenu = 3;         // the start menu takes the keys
constexpr int32_t kOpeningOptions = 4;      // "はじめから": the options are open over the menu
constexpr int32_t kOpeningFinished = 5;     // the next step closes the menu and ends the opening

extern int32_t OpeningState;                // kOpening*
extern int32_t MenuCursor;                  // 0 "はじめから", 1 "つづきから"
extern int32_t NewGameChosen;               // 1 when the new-game scene must play when the map starts
extern std::array<int32_t, 3> TitleScroll;  // top strip offset, lower tiles offset, blink counter
extern int32_t SavedBackColor;              // the panel's back colour before the opening (the ending reuses it)

void Opening_Start();
bool Opening_Step();  // true when the opening is over
void Menu_Key(int key);
void Menu_Click(int entry);  // a click on an entry: the cursor goes there and Enter chooses it
bool Draw_Menu();     // true once the finished menu has closed the panel

// title.cpp: one frame of the title screen, and the wipe that leads to the menu.
void Draw_Title_Frame();
void Title_Wipe();

void Reset_Opening();
void Register_Opening_Names();
