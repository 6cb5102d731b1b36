#pragma once
// The title screen and the start menu.
#include <cstdint>

extern int32_t OpeningState;   // 1 title, 2 wipe due, 3 menu, 4 options open, 5 finished, 0 not in the opening
extern int32_t MenuCursor;     // 0 "はじめから", 1 "つづきから"
extern int32_t NewGameChosen;  // 1 when the new-game scene must play when the map starts

void Opening_Start();
bool Opening_Step();  // true when the opening is over
void Menu_Key(int key);
