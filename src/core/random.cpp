#include "core/random.h"

#include <chrono>
#include <random>


namespace {
std::mt19937_64 g_rng{1};   // the one generator
bool g_fixed = false;       // --seed was given
uint64_t g_seed = 1;        // the --seed value
}  // namespace

double Rnd() { return double(g_rng() >> 11) * (1.0 / 9007199254740992.0); }

void Randomize(uint64_t seed) { g_rng.seed(seed); }

void Randomize_From_Clock() {
    if (g_fixed) Randomize(g_seed);
    else Randomize(uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
}

void Set_Fixed_Seed(bool fixed, uint64_t seed) {
    g_fixed = fixed;
    g_seed = seed;
    if (fixed) Randomize(seed);
}
