#pragma once
// The values a save can hold.  Play keeps the heroine's record and the progress record within
// rules (HP never above MaxHP on the map, the level on the experience ladder, a floor with a
// map, a cell she can stand on, ...); a save that breaks one was not written by the game, and
// a load refuses it before any of it is applied, with the first field found wrong.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/surface.h"

struct SaveImage;  // persist/save_image.h

// What the check needs to know of the game's floors.
struct FloorFacts {
    static constexpr int kCells = 100;  // a floor is 100 x 100 cells
    // The floors with a map, 1 upwards with no gap (index floor - 1): each cell's kind
    // (CellKind), the cell (x, y) at x + 100 y.
    std::vector<std::array<uint8_t, kCells * kCells>> kinds;
    // Every stairs cell leads to a cell of the other kind ("UP" to a "DOWN"): each floor has
    // both, and no floor has the second kind of stairs, which keeps her coordinates (and her
    // stage) on the next floor.  Then she always stands on a cell she can walk on, and her
    // floor is her stage.
    bool stairs_lead_to_stairs = true;
};

// The facts of the floors given as their pictures (pictures[0] is floor 1).
FloorFacts Floor_Facts_Of(const std::vector<platform::Surface>& pictures);
// The facts of the game's floor pictures, read once.
const FloorFacts& Game_Floor_Facts();

// The first value found that no play can reach: the field as the scenario runner names it
// ("Chara(0).HP", "GameProgress.FloorEventDone(3)", "AutoMap(7,3,1)") and what is wrong with
// it.  No field: the save holds nothing impossible.
struct SaveFault {
    std::string field;
    std::string why;
    explicit operator bool() const { return !field.empty(); }
};

SaveFault Check_Save(const SaveImage& image, const FloorFacts& floors);

// The message box of a refused load: the read error and the field.
std::string Refusal_Text(const SaveFault& fault);

// What Check_Save says of the game as it is now: of the save that a save now would write (the
// players check with it that play never makes a state a load would refuse).
SaveFault Check_Current_Game();
