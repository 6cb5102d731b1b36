#pragma once
// The map's input as the shell's handlers leave it for the timers, and the flag that gives a
// panel or a scene the keyboard.
#include <array>
#include <cstdint>

extern int32_t Busy;         // 1 while a panel or scene owns the keyboard
extern int16_t ArrowKey;     // arrow key held down, 0 when none
extern int16_t KeyCode;      // last other key pressed, 0 when consumed
extern int16_t ButtonOn;     // the arrow that keeps the walking loop going
extern int16_t ArrowTapped;  // an arrow pressed and let go between two map ticks
extern int32_t WalkRunning;  // 1 while she walks (the walking loop runs with an arrow)
extern int32_t WalkSpeed;    // one of kWalkSpeeds

// WalkSpeed's values: fast, medium, slow (the MsdSpd buttons).
constexpr std::array<int32_t, 3> kWalkSpeeds = {5, 10, 15};
