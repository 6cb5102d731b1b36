#pragma once
// The title screen and the start menu, drawn on the panel Status and driven by Timer5.
#include <array>
#include <cstdint>

extern int32_t OpeningState;                // 1 title, 2 wipe due, 3 menu, 4 options open, 5 finished, 0 not in the opening
extern int32_t MenuCursor;                  // 0 "はじめから", 1 "つづきから"
extern int32_t NewGameChosen;               // 1 when the new-game scene must play when the map starts
extern std::array<int32_t, 3> TitleScroll;  // top strip offset, lower tiles offset, blink counter
extern int32_t SavedBackColor;              // the panel's back colour before the opening (the ending reuses it)

void Opening_Start();
bool Opening_Step();  // true when the opening is over
void Menu_Key(int key);
bool Draw_Menu();     // true once the finished menu has closed the panel

// title.cpp: one frame of the title screen, and the wipe that leads to the menu.
void Draw_Title_Frame();
void Title_Wipe();

void Reset_Opening();
void Register_Opening_Names();
