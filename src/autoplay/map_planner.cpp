#include "autoplay/map_planner.h"

#include <array>
#include <deque>
#include <vector>

#include "dungeon/dungeon.h"
#include "shell/game_state.h"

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

// Breadth-first search over seen floor cells from the heroine; `goal` says which cells end it.
// Walking onto a warp or stairs cell ends a route too (the cell acts at once).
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
        }
    }
    return {};
}

}  // namespace

Plan Plan_Explore(const std::set<CellPos>& tried_warps) {
    (void)tried_warps;
    return search([](int x, int y, int k) { return k == kFloor && borders_unseen(x, y); });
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
