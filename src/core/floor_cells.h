#pragma once
// What the colour of a floor picture's pixel makes of its cell: the map walks by it, and a load
// checks by it that the heroine stands where she can.
#include <cstdint>

// Cell kinds, as the colour of a floor picture's pixel gives them.
enum CellKind { kWall = 0, kFloor = 1, kStairsUp = 2, kStairsDown = 3, kWarp = 4, kStairsUp2 = 5, kStairsDown2 = 6 };

int Kind_Of_Colour(int64_t colour);  // CellKind of a pixel's 0xRRGGBB (-1, no pixel: wall)
