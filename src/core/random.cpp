/*
 * Serves uniform rolls from one shared generator, unless a live FixedRolls guard still has values
 * to give.
 */
#include "core/fixed_rolls.h"

#include <chrono>
#include <stdexcept>

namespace {
std::mt19937_64 g_rng{1};        // the one generator
bool g_fixed = false;            // --seed was given
uint64_t g_seed = 1;             // the --seed value
FixedRolls* g_pinned = nullptr;  // the newest guard of a test, if any

// Keeps the top 53 bits and divides by 2^53, which a double holds exactly, so the result never
// reaches 1.
double generated() { return double(g_rng() >> 11) * (1.0 / 9007199254740992.0); }
}  // namespace

double Rnd() {
    if (!g_pinned) return generated();
    FixedRolls& pin = *g_pinned;
    size_t at = pin.next_++;
    // A guard that has run out falls back to the generator, not to the outer guard's values.
    return at < pin.values_.size() ? pin.values_[at] : generated();
}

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

FixedRolls::FixedRolls(std::initializer_list<double> values) : values_(values), outer_(g_pinned), saved_(g_rng) {
    // The negated test also refuses NaN, and throwing here leaves g_pinned untouched.
    for (double v : values_)
        if (!(v >= 0.0 && v < 1.0)) throw std::invalid_argument("a pinned roll lies in [0, 1)");
    g_pinned = this;
}

FixedRolls::~FixedRolls() {
    // Undoes any rolls and reseeding made while the guard lived.
    g_rng = saved_;
    g_pinned = outer_;
}
