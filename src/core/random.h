#pragma once
// The one random generator of the game: uniform numbers in [0, 1).  A test pins the next
// rolls with FixedRolls (core/fixed_rolls.h).
#include <cstdint>

double Rnd();
void Randomize(uint64_t seed);
// Seeds from the clock unless a fixed seed was given on the command line.
void Randomize_From_Clock();
void Set_Fixed_Seed(bool fixed, uint64_t seed);
