// The current floor: a 100 x 100 picture in Map_Map whose pixel colours are the cells.
#include <iostream>

#include "dungeon/dungeon.h"
#include "platform/resources.h"
#include "core/window.h"
#include "core/progress_record.h"

namespace {

constexpr int kFloorCells = 100;  // cells 0..99 in each direction

const platform::Surface* floor_picture() { return Map_Map ? Map_Map->Picture() : nullptr; }

}  // namespace

void Load_Floor() {
    if (!Map_Map) return;
    int id = kFloorMapBase + GameProgress.Floor;
    platform::Surface picture;
    if (platform::Resource_Bitmap(id, picture)) {
        Map_Map->Set_Picture(picture);
    } else {
        // Every cell of a floor without a picture reads as wall, so she cannot move there.
        Map_Map->Clear_Picture();
        std::cerr << "veldran: floor " << GameProgress.Floor << " has no map picture (bitmap " << id << ")\n";
    }
    Map_Map->Cls();
}

bool Floor_Loaded() { return floor_picture() != nullptr; }

int64_t Cell_Colour(int x, int y) {
    const platform::Surface* picture = floor_picture();
    if (!picture || x < 0 || y < 0 || x >= kFloorCells || y >= kFloorCells) return -1;
    return picture->pixel(x, y);
}

int Cell_Kind(int x, int y) { return Kind_Of_Colour(Cell_Colour(x, y)); }

void Find_Cell(int kind) {
    // Column by column: the smallest x wins, then the smallest y.
    for (int x = 0; x <= kFloorCells; ++x)
        for (int y = 0; y <= kFloorCells; ++y)
            if (Cell_Kind(x, y) == kind) {
                GameProgress.PosX = x;
                GameProgress.PosY = y;
                return;
            }
}
