// The floor table's rows, the stairs between floors and the warp slide.
#include "dungeon/dungeon.h"
#include "platform/media/media.h"
#include "core/data_texts.h"
#include "core/progress_record.h"
#include "core/hand_over.h"
#include "core/random.h"
#include "core/text_util.h"
#include "core/wait.h"

void Read_Floor_Row(int floor) {
    DataRecord row = Find_Data_Record(ScriptStore[0], floor);
    GameProgress.FloorEnemies = row.Second;
    GameProgress.FloorEventNo = int32_t(Leading_Number(row.Third));
}

int Pick_Floor_Enemy(int floor) {
    Read_Floor_Row(floor);
    const std::string& list = GameProgress.FloorEnemies;  // entries of four characters: "001 "
    int entries = Len(list) / 4;
    int k = int(Rnd() * entries);
    return int(Leading_Number(Mid(list, 4 * k + 1, 4)));
}

namespace {

void play_floor_scene() {
    GameProgressRecord& g = GameProgress;
    // The scene is the one of the floor she stands on, read from its row every time:
    // FloorEventNo alone is only as fresh as the last battle start, which may have been on
    // another floor (or none yet: 0 would replay the opening record).
    Read_Floor_Row(g.Floor);
    g.SceneActive = 1;
    Hand_Over_To_Scene(g.FloorEventNo);
}

bool stage_scene_done() {
    int stage = GameProgress.Stage;
    return stage >= 0 && stage < int(GameProgress.FloorEventDone.size()) && GameProgress.FloorEventDone[size_t(stage)] != 0;
}

}  // namespace

void Take_Stairs(const std::string& kind) {
    GameProgressRecord& g = GameProgress;
    platform::Beep();
    int d_stage = 0, d_floor = 0, arrival = 0;
    if (kind == "DOWN") {
        if (g.Stage <= 1) return;
        d_stage = -1, d_floor = -1, arrival = kStairsUp;
    } else if (kind == "UP") {
        if (!stage_scene_done()) {
            play_floor_scene();
            return;
        }
        d_stage = 1, d_floor = 1, arrival = kStairsDown;
    } else if (kind == "DOWN2") {
        if (g.Stage <= 1) return;
        d_floor = -1, arrival = kStairsUp2;
    } else if (kind == "UP2") {
        d_floor = 1, arrival = kStairsDown2;
    } else if (kind == "WORP") {
        Warp_Slide();
        return;
    }
    g.Stage += d_stage;
    g.Floor += d_floor;
    Load_Floor();
    // The second kind of stairs keeps her coordinates: no search.
    if (d_stage != 0) Find_Cell(arrival);
}

void Warp_Slide() {
    GameProgressRecord& g = GameProgress;
    struct Way { int dx, dy, arrow; };
    constexpr Way kWays[] = {{-1, 0, 37}, {1, 0, 39}, {0, -1, 38}, {0, 1, 40}};
    const Way* way = nullptr;
    for (const Way& w : kWays)
        if (Cell_Kind(g.PosX + w.dx, g.PosY + w.dy) == kWall) {
            way = &w;
            break;
        }
    if (!way) return;
    auto inside = [](int v) { return v >= 0 && v <= 99; };
    do {
        // Cells beyond the picture read as wall: the slide stops on the last cell inside.
        if (!inside(g.PosX + way->dx) || !inside(g.PosY + way->dy)) break;
        g.LastArrow = way->arrow;
        g.PosX += way->dx;
        g.PosY += way->dy;
        Draw_View();
        Wait(100);
    } while (Cell_Kind(g.PosX, g.PosY) == kWall);
}
