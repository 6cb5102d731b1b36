#pragma once
// The progress record: where the heroine is on the map and what she has done, as the save
// holds it.  Text is held as UTF-8.
#include <array>
#include <cstdint>
#include <string>

#include "core/fields.h"

// The numbered pictures: floor f's map is bitmap 499 + f (500 for floor 1); the battle
// backgrounds are bitmaps 800 to 808, 799 + a number the battle's opening takes from Stage and
// the encounter's fade-in from Floor.
constexpr int kFloorMapBase = 499;
constexpr int kBattleBackgroundBase = 799;

struct GameProgressRecord {
    int32_t Reserved0 = 0;
    int32_t Steps = 0;
    int32_t Stage = 0;  // story stage; indexes FloorEventDone
    int32_t Reserved3 = 0;
    int32_t Floor = 0;         // the floor's map is bitmap kFloorMapBase + Floor
    std::string FloorEnemies;  // enemy list of the current floor's row of the floor table
    int32_t PosX = 0;
    int32_t PosY = 0;
    int32_t ViewX = 0;
    int32_t ViewY = 0;
    int32_t TileSize = 0;
    int32_t ViewSpan = 0;
    int32_t EncounterLeft = 0;  // steps left before the next random battle
    int32_t RegenSteps = 0;
    int32_t RegenEvery = 0;
    int32_t InputLock = 0;  // nonzero while the map refuses input
    int32_t LastArrow = 0;  // the heroine's facing: 37 left, 38 up, 39 right, 40 down
    int32_t HPFuzzy = 0;    // option "HPあいまい判定"
    std::array<int32_t, 21> FloorEventDone{};
    int32_t FloorEventNo = 0;                   // scenario record of the current floor's scene
    std::array<int16_t, 1000> DefeatedFlags{};  // -1 once that enemy has been beaten
    int32_t SceneActive = 0;
    int32_t BgmOn = 0;
    int32_t SeOn = 0;
};

// The save's order of the progress record.
template <>
struct Fields<GameProgressRecord> {
    using is_record = void;
    template <class V>
    static void visit(V&& v) {
        // clang-format off
#define FIELD(f) v(#f, &GameProgressRecord::f);
        FIELD(Reserved0) FIELD(Steps) FIELD(Stage) FIELD(Reserved3) FIELD(Floor) FIELD(FloorEnemies) FIELD(PosX)
        FIELD(PosY) FIELD(ViewX) FIELD(ViewY) FIELD(TileSize) FIELD(ViewSpan) FIELD(EncounterLeft) FIELD(RegenSteps)
        FIELD(RegenEvery) FIELD(InputLock) FIELD(LastArrow) FIELD(HPFuzzy) FIELD(FloorEventDone) FIELD(FloorEventNo)
        FIELD(DefeatedFlags) FIELD(SceneActive) FIELD(BgmOn) FIELD(SeOn)
#undef FIELD
        // clang-format on
    }
};

extern GameProgressRecord GameProgress;  // where the heroine is and what she has done
