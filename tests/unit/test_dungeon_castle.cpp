// The castle's own floors walked by the game's rules, not by a model of them: the cell kinds
// are Cell_Kind's on each floor's picture as Load_Floor puts it in place, and a warp leaves
// her where Warp_Slide does.  The maze drafter (data/floors/draft_mazes.py) searched its
// floors by its own model of those rules; this walk shares none of its code.
#include <array>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/resources.h"
#include "test_dungeon_support.h"
#include "core/progress_record.h"

namespace {

using Cell = std::pair<int, int>;
const Cell kUpStairs{-1, -1};  // the move that takes the stairs up

struct CastleFloors : test_support::MapTest {
    std::map<Cell, std::optional<Cell>> slid;  // warp cell -> where the game's slide left her

    // Where the game's slide leaves her from the warp cell w; nullopt on anything but floor.
    std::optional<Cell> slide_from(Cell w) {
        auto known = slid.find(w);
        if (known != slid.end()) return known->second;
        GameProgress.PosX = w.first;
        GameProgress.PosY = w.second;
        Warp_Slide();
        Cell end{GameProgress.PosX, GameProgress.PosY};
        std::optional<Cell> result;
        if (end != w && Cell_Kind(end.first, end.second) == kFloor) result = end;
        return slid[w] = result;
    }

    // The moves from a cell she can stand on, as the walking loop makes them.
    std::vector<Cell> moves(Cell c) {
        static constexpr std::array<Cell, 4> kSides{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
        std::vector<Cell> out;
        for (auto [dx, dy] : kSides) {
            Cell next{c.first + dx, c.second + dy};
            switch (Cell_Kind(next.first, next.second)) {
            case kFloor: out.push_back(next); break;
            case kStairsUp: out.push_back(kUpStairs); break;
            case kWarp:
                if (auto end = slide_from(next)) out.push_back(*end);
                break;
            default: break;  // a wall, or stairs that leave this floor downwards
            }
        }
        return out;
    }
};

std::vector<Cell> cells_of(int kind) {
    std::vector<Cell> found;
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 100; ++y)
            if (Cell_Kind(x, y) == kind) found.push_back({x, y});
    return found;
}

}  // namespace

TEST_F(CastleFloors, EachFloorLeadsFromItsStairsDownToItsStairsUpAndNoCellStrandsHer) {
    constexpr int kShortestRoute = 100;  // steps from stairs to stairs: a floor worth walking
    int floors = 0;
    for (int floor = 1;; ++floor) {
        platform::Surface picture;
        if (!platform::Resource_Bitmap(kFloorMapBase + floor, picture)) break;
        ++floors;
        slid.clear();
        GameProgress.Floor = floor;
        Load_Floor();
        ASSERT_TRUE(Floor_Loaded()) << floor;
        const std::vector<Cell> downs = cells_of(kStairsDown), ups = cells_of(kStairsUp);
        ASSERT_EQ(downs.size(), 1u) << "floor " << floor << " has one stairs down";
        ASSERT_EQ(ups.size(), 1u) << "floor " << floor << " has one stairs up";
        EXPECT_TRUE(cells_of(kStairsUp2).empty() && cells_of(kStairsDown2).empty()) << floor;
        // Forward from where she arrives (on the stairs down), and back from the stairs up.
        std::map<Cell, int> steps{{downs[0], 0}};
        std::map<Cell, std::vector<Cell>> came_from;
        std::deque<Cell> queue{downs[0]};
        int route = -1;
        while (!queue.empty()) {
            Cell here = queue.front();
            queue.pop_front();
            for (Cell there : moves(here)) {
                came_from[there].push_back(here);
                if (there == kUpStairs) {
                    if (route < 0) route = steps[here] + 1;
                } else if (steps.emplace(there, steps[here] + 1).second) {
                    queue.push_back(there);
                }
            }
        }
        std::set<Cell> finishes;
        std::deque<Cell> back(came_from[kUpStairs].begin(), came_from[kUpStairs].end());
        while (!back.empty()) {
            Cell c = back.front();
            back.pop_front();
            if (!finishes.insert(c).second) continue;
            for (Cell before : came_from[c]) back.push_back(before);
        }
        std::vector<Cell> stranded;
        for (const auto& [cell, _] : steps)
            if (!finishes.count(cell)) stranded.push_back(cell);
        EXPECT_GE(route, kShortestRoute) << "floor " << floor << ": steps to the stairs up (-1: none)";
        EXPECT_TRUE(stranded.empty()) << "floor " << floor << ": " << stranded.size() << " cells from which the stairs "
                                      << "up cannot be reached, one at " << stranded.front().first << ", "
                                      << stranded.front().second;
        for (Cell w : cells_of(kWarp))
            EXPECT_TRUE(slide_from(w).has_value())
                << "floor " << floor << ": the warp at " << w.first << ", " << w.second << " slides onto floor";
    }
    EXPECT_EQ(floors, 8);
}
