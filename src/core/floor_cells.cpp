/*
 * Turns a floor picture's pixel colour into a cell kind; a colour not listed counts as wall.
 */
#include "core/floor_cells.h"

int Kind_Of_Colour(int64_t colour) {
    switch (colour) {
    case 0xFFFFFF:
    case 0x010000: return kFloor;
    case 0xFF0000: return kStairsUp;
    case 0x0000FF: return kStairsDown;
    case 0x00FF00: return kWarp;
    case 0xFFFF00: return kStairsUp2;
    case 0x00FFFF: return kStairsDown2;
    default: return kWall;
    }
}
