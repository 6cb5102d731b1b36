// The floor-table lookup and the random enemy pick of a floor: the first four bytes are the
// floor, the next eight the random seed (both little-endian), the rest is the floor table text.
#include "dungeon/dungeon.h"
#include "fuzz_support.h"
#include "script/script.h"
#include "core/game_state.h"
#include "core/progress_record.h"
#include "core/random.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reset_Game_State();  // GameProgress, which the lookup fills
    fuzz::Front in(data, size);
    int32_t floor = int32_t(uint32_t(in.Take(4)));
    uint64_t seed = in.Take(8);
    ScriptStore[0] = in.Rest();
    Randomize(seed);
    int enemy = Pick_Floor_Enemy(floor);
    fuzz::Expect(GameProgress.FloorEnemies.find(',') == std::string::npos, "the enemy list ends at its comma");
    if (GameProgress.FloorEnemies.empty()) fuzz::Expect(enemy == 0, "a floor without enemies picks none");
    return 0;
}
