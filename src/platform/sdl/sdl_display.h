#pragma once
// What the window host needs to know of the display beneath SDL: kept apart because the X11
// headers define names (Status, None, ...) that the game's own headers use.
#include <SDL.h>

namespace platform {

// The X server's connection that SDL reads the window's events from; -1 on other displays.
int Display_Connection(SDL_Window* window);

}  // namespace platform
