#pragma once
// The millisecond tick counters: 32 bits, wrap; only differences are meaningful.
//
// Two clocks: the host's, which always runs (frames, the music devices, the scenario runner,
// the autoplayer), and the game's, which the host can hold still (while its settings are
// open): timers, waits and everything the game measures read the game's clock, so a held
// game resumes exactly where it stood.  Unheld, the game's clock runs with the host's, behind
// it by the time it was held.
#include <cstdint>

namespace platform {

uint32_t Tick();       // the game's clock
uint32_t Host_Tick();  // the host's clock
// Milliseconds from `from` to `to` across a wrap of the counter.
inline int32_t Tick_Diff(uint32_t to, uint32_t from) { return int32_t(to - from); }

// Holds the game's clock still (true) or lets it run on from where it stood (false).
void Hold_Game_Clock(bool held);
bool Game_Clock_Held();
// The host tick at which the (running) game clock will read `game_tick`.
uint32_t Host_Tick_Of(uint32_t game_tick);

}  // namespace platform
