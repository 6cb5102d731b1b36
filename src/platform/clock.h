#pragma once
// The millisecond tick counter: 32 bits, wraps; only differences are meaningful.
#include <cstdint>

namespace platform {

uint32_t Tick();
// Milliseconds from `from` to `to` across a wrap of the counter.
inline int32_t Tick_Diff(uint32_t to, uint32_t from) { return int32_t(to - from); }

}  // namespace platform
