#pragma once
// How SDL's keys and mouse become the game's input events, for both hosts that run on SDL
// (the desktop's window and the browser's canvas).
#include <SDL.h>

#include "platform/backend.h"

namespace platform {

// A key press or release through the bindings in force; `typing` while a text box has the
// keyboard (a key that types a character keeps its own code then).  A keypad key that no action
// has plays as the key it stands for: its Enter as Enter, and 8, 2, 4 and 6 as the arrows while
// NumLock is off (SDL names them by their digits whatever the lock).
InputEvent Sdl_Key_Event(const SDL_KeyboardEvent& k, bool typing);

// Where the mouse was last seen, in game pixels (the hosts hand the events over in them).
struct SdlPointer {
    int x = -1, y = -1;
};

// The left and right buttons and the wheel (which scrolls what is under the pointer); motion
// only moves the pointer.  False for an event that gives the game nothing.
bool Sdl_Pointer_Event(const SDL_Event& e, SdlPointer& pointer, InputEvent& ev);

}  // namespace platform
