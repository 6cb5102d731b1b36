#pragma once
// The one random generator of the game: uniform numbers in [0, 1).
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <vector>

double Rnd();
void Randomize(uint64_t seed);
// Seeds from the clock unless a fixed seed was given on the command line.
void Randomize_From_Clock();
void Set_Fixed_Seed(bool fixed, uint64_t seed);

// Pins the next rolls, for a test: while one lives, Rnd() returns the given values in turn,
// and the generator once they are used up.  Its end puts the generator back where it stood,
// so pinning rolls changes no later draw.  Guards nest: the newest one answers.  A value
// outside [0, 1), which no roll can be, is refused (std::invalid_argument).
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
