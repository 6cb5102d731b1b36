#pragma once
// The game's key codes for SDL's keys: 37..40 the arrows, 13 Enter, 65..90 A..Z, 48..57 the
// digits, 112..123 F1..F12, and the few others the game reads.  0 for a key the game ignores.
#include <SDL.h>

namespace platform {

int Game_Key_Code(SDL_Keycode key);

}  // namespace platform
