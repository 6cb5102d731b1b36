#include "autoplay/map_planner.h"

#include <array>
#include <deque>
#include <vector>

#include "dungeon/dungeon.h"
#include "core/auto_map.h"
#include "core/progress_record.h"

namespace {

constexpr int kSize = 100;
struct Step { int dx, dy, key; };
constexpr std::array<Step, 4> kSteps{{{-1, 0, 37}, {1, 0, 39}, {0, -1, 38}, {0, 1, 40}}};

bool seen(int x, int y) {
    return x >= 0 && y >= 0 && x < kSize && y < kSize && AutoMap(x, y, GameProgress.Floor) == 1;
}

int kind(int x, int y) { return seen(x, y) ? Cell_Kind(x, y) : -1; }

bool borders_unseen(int x, int y) {
    for (const Step& s : kSteps) {
        int nx = x + s.dx, ny = y + s.dy;
        if (nx >= 0 && ny >= 0 && nx < kSize && ny < kSize && !seen(nx, ny)) return true;
    }
    return false;
}

// Where a warp sends her, worked out from the seen cells by the warp's rule: through the first
// wall beside it (left, right, up, down) to the first cell that is not a wall, never past the
// border.  Nullopt when the way is not known.
std::optional<CellPos> warp_landing(int x, int y) {
    for (const Step& s : kSteps) {
        int nx = x + s.dx, ny = y + s.dy;
        if (kind(nx, ny) == -1) return std::nullopt;
        if (kind(nx, ny) != kWall) continue;
        while (nx + s.dx >= 0 && ny + s.dy >= 0 && nx + s.dx < kSize && ny + s.dy < kSize) {
            nx += s.dx;
            ny += s.dy;
            int k = kind(nx, ny);
            if (k == -1) return std::nullopt;
            if (k != kWall) return CellPos{nx, ny};
        }
        return CellPos{nx, ny};
    }
    return std::nullopt;
}

// Breadth-first search over seen floor cells from the heroine; `goal` says which cells end it.
// Stairs end a route (they act at once); a warp carries the route on from where it lands.
template <class Goal>
Plan search(Goal goal) {
    int sx = GameProgress.PosX, sy = GameProgress.PosY;
    std::vector<int> first_key(kSize * kSize, 0);
    std::vector<char> visited(kSize * kSize, 0);
    std::deque<CellPos> queue;
    visited[sy * kSize + sx] = 1;
    queue.push_back({sx, sy});
    while (!queue.empty()) {
        auto [x, y] = queue.front();
        queue.pop_front();
        for (const Step& s : kSteps) {
            int nx = x + s.dx, ny = y + s.dy;
            if (nx < 0 || ny < 0 || nx >= kSize || ny >= kSize || visited[ny * kSize + nx]) continue;
            int k = kind(nx, ny);
            if (k <= 0) continue;
            visited[ny * kSize + nx] = 1;
            int key = (x == sx && y == sy) ? s.key : first_key[y * kSize + x];
            first_key[ny * kSize + nx] = key;
            if (goal(nx, ny, k)) return {key, {nx, ny}};
            if (k == kFloor) queue.push_back({nx, ny});
            if (k == kWarp) {
                auto landing = warp_landing(nx, ny);
                if (landing && !visited[landing->second * kSize + landing->first] && kind(landing->first, landing->second) == kFloor) {
                    visited[landing->second * kSize + landing->first] = 1;
                    first_key[landing->second * kSize + landing->first] = key;
                    if (goal(landing->first, landing->second, kFloor)) return {key, *landing};
                    queue.push_back(*landing);
                }
            }
        }
    }
    return {};
}

}  // namespace

Plan Plan_Explore(const std::set<CellPos>& tried_warps) {
    // A seen floor cell beside unseen ones, or a warp whose landing is not known yet.
    return search([&](int x, int y, int k) {
        if (k == kFloor) return borders_unseen(x, y);
        return k == kWarp && !warp_landing(x, y) && !tried_warps.count({x, y});
    });
}

Plan Plan_To_Stairs_Up() {
    return search([](int, int, int k) { return k == kStairsUp; });
}

Plan Plan_To_Warp(const std::set<CellPos>& tried_warps) {
    return search([&](int x, int y, int k) { return k == kWarp && !tried_warps.count({x, y}); });
}

int Random_Step(double r) {
    std::vector<int> keys;
    for (const Step& s : kSteps)
        if (kind(GameProgress.PosX + s.dx, GameProgress.PosY + s.dy) == kFloor) keys.push_back(s.key);
    if (keys.empty()) return 0;
    return keys[size_t(r * double(keys.size())) % keys.size()];
}

bool Stairs_Up_Seen() {
    for (int x = 0; x < kSize; ++x)
        for (int y = 0; y < kSize; ++y)
            if (kind(x, y) == kStairsUp) return true;
    return false;
}
