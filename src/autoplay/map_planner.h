#pragma once
// What the autoplayer knows of the current floor: the cells she has seen (the auto-map)
// and their kinds, and the routes it plans over them.
#include <cstdint>
#include <optional>
#include <set>
#include <utility>

using CellPos = std::pair<int, int>;

struct Plan {
    int key = 0;       // arrow key of the first step (37..40), 0 when there is no route
    CellPos target{};  // where the route leads
};

// The first step towards the nearest seen floor cell that borders unseen cells.
Plan Plan_Explore(const std::set<CellPos>& tried_warps);
// The first step towards the seen "UP" stairs (the last step walks into them).
Plan Plan_To_Stairs_Up();
// The first step towards a seen warp cell not yet stepped on.
Plan Plan_To_Warp(const std::set<CellPos>& tried_warps);
// A step to a random walkable neighbour (to meet enemies while she trains).
int Random_Step(double r);
bool Stairs_Up_Seen();
