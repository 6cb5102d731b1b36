#pragma once
// What the window host needs to know of the display beneath SDL: kept apart because the X11
// headers define names (Status, None, ...) that the game's own headers use.
#include <SDL.h>

namespace platform {

// The X server's connection that SDL reads the window's events from: its socket (-1 on other
// displays) and the X library's handle of it.
struct DisplayConnection {
    int fd = -1;
    void* display = nullptr;  // an X11 Display
};
DisplayConnection Display_Connection(SDL_Window* window);

// Whether the display has sent events that nobody has read yet: on X11 what is queued for the
// server is sent and what it sent is read (one or two calls, where SDL's pump makes six).
bool Display_Has_Events(const DisplayConnection& connection);

// Whether the window's display can draw with a graphics processor: this machine has one (a
// render node), and on X11 the server hands it to its clients (DRI2 or DRI3; Xvfb does not).
bool Display_Has_Gpu(SDL_Window* window);

}  // namespace platform
