#pragma once
// Fast-forward for the real window: while the player holds the fast-forward key, the host's
// clock runs four times faster, so every wait, timer and keep-alive of the game simply runs
// faster.  The clock stays monotonic and continuous when the key goes down or up.
#include <cstdint>
#include <memory>

#include "platform/backend.h"

namespace platform {

constexpr int kFastForwardRate = 4;

// A millisecond clock that follows a real one at a whole-number rate.  Time only ever moves on:
// a rate change takes effect from the moment of the change.
class ScaledClock {
public:
    explicit ScaledClock(uint32_t real_start) : real_(real_start), scaled_(real_start) {}
    uint32_t now(uint32_t real);                // scaled time at real time `real`
    void set_rate(uint32_t real, int rate);     // from real time `real` on, run `rate` times faster
    int rate() const { return rate_; }
    // The real time at which the scaled clock reaches `scaled` (now when it already has),
    // rounded up so a sleep until then never ends early.
    uint32_t real_when(uint32_t real, uint32_t scaled);

private:
    uint32_t real_, scaled_;  // the last reading of both clocks
    int rate_ = 1;
};

// Wraps a host: its clock runs fast while kFastForwardKey is held; the key's events are taken
// out of the input (the open settings screen still gets them).
std::unique_ptr<Backend> With_Fast_Forward(std::unique_ptr<Backend> inner);

}  // namespace platform
