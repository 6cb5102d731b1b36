#pragma once
// The ending, its staff roll and the final screen.
#include <cstdint>

extern int32_t EndingState;  // 0 not running; 6 the final screen

void Ending_Start();
void Ending_Step();
bool Ending_Running();
