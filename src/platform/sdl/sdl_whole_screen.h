#pragma once
// The whole screen where no window manager gives it.  SDL asks the window manager to let the
// window cover its display; on an X display that runs none, nobody answers: the window keeps
// its size and place while SDL draws as if it covered the display, so the picture shows
// shifted by the window's position, its right and bottom cut off.
#include <SDL.h>

namespace platform {

// After SDL switched `window` to the whole screen: on an X display without a window manager
// the window is moved and sized over its display (and raised) here; anywhere else the window
// manager has done it, and nothing changes.
void Cover_Display_Without_Window_Manager(SDL_Window* window);

}  // namespace platform
