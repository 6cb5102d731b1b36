#pragma once
// The heroine's limits, wherever she grows (a level-up, the shop, a victory), and her
// experience ladder: how much experience each level asks for.  A level-up climbs it
// (Level_Up_Growth) and a load checks that the saved level stands on it.
#include <cstdint>

constexpr int32_t kStatCap = 999;         // MaxHP, MaxWP, Ofe and Def never pass this
constexpr int32_t kTopLevel = 100;        // no level above it; at it NextExp stays 0
constexpr int32_t kFirstExpBase = 10;     // what level 1 asks for (NextExpBase of a new game)
constexpr int32_t kExpBaseCap = 9999999;  // no level ever asks for more

// What the next level asks for when this one asked for `base`: 18 % more, to the nearest
// whole number (halves to even), held at kExpBaseCap.
int32_t Next_Exp_Base(int32_t base);
