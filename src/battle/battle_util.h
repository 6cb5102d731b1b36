#pragma once
// Small helpers shared by the battle's files.
#include <cmath>
#include <cstdint>
#include <string>

#include "effects/effects.h"
#include "core/texts.h"
#include "core/random.h"
#include "core/text_util.h"

// The whole part of n times a fresh uniform random number: 0 .. n - 1.
inline int Rnd_Whole(double n) { return int(std::floor(n * Rnd())); }

// The combatant's name as shown (an enemy's in the current language).
inline std::string Name_Of(int i) { return Combatant_Name(i & 1); }

// The enemy counts as known once its number has been beaten (screen.cpp).
bool Enemy_Known();

// The HP-bar animation: the hearts for "HP/maximum/amount".
inline void Show_HP_Bar(int64_t hp, int64_t max_hp, int64_t amount) {
    Spawn_Gauge(0, -20, 10, Plain_Text(hp) + "/" + Plain_Text(max_hp) + "/" + Plain_Text(amount));
}
inline void Show_Damage_Number(int64_t amount) { Spawn_Digits(0, 160, 70, Plain_Text(amount)); }

// Colour codes of the flash: 0 red, 1 green, 2 blue, 3 white, 4 black.
inline void Flash(int target, int32_t code) { Flash_Color(target, code); }
