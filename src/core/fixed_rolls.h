#pragma once
// Pins the next rolls of the game's generator (core/random.h), for a test: while one lives,
// Rnd() returns the given values in turn, and the generator once they are used up.  Its end
// puts the generator back where it stood, so pinning rolls changes no later draw.  Guards
// nest: the newest one answers.  A value outside [0, 1), which no roll can be, is refused
// (std::invalid_argument).  Apart from core/random.h, so that the game's units that only roll
// do not read <random>.
#include <cstddef>
#include <initializer_list>
#include <random>
#include <vector>

#include "core/random.h"

class FixedRolls {
public:
    explicit FixedRolls(std::initializer_list<double> values);
    ~FixedRolls();
    FixedRolls(const FixedRolls&) = delete;
    FixedRolls& operator=(const FixedRolls&) = delete;

    size_t Drawn() const { return next_; }  // rolls taken while it lives, pinned or not
    size_t Unused() const { return next_ < values_.size() ? values_.size() - next_ : 0; }  // pinned, not yet taken

private:
    friend double Rnd();
    std::vector<double> values_;
    size_t next_ = 0;
    FixedRolls* outer_;
    std::mt19937_64 saved_;  // the generator as the guard found it
};
