#pragma once
// How the window shows the game's picture: enlarged by a whole number, pixel for pixel, in the
// middle of the window (black bars around it on the whole screen), and only the part that
// changed sent on.  Two ways: through SDL's renderer where the display has a graphics processor
// (the picture goes into a texture and the processor enlarges it), else straight into the
// window's own pixels, which SDL hands to the X server through shared memory, one rectangle.
#include <SDL.h>

#include <memory>

#include "platform/backend.h"
#include "platform/surface.h"

namespace platform {

// Where the picture sits in a drawable area of w x h pixels: the largest whole scale that
// fits (at least 1), centred.
struct PicturePlacement {
    int scale = 1, left = 0, top = 0;
};
PicturePlacement Place_Picture(int w, int h);

class Presenter {
public:
    virtual ~Presenter() = default;
    // The part `changed` of the picture is new; the rest is as last shown.
    virtual void show(const Surface& picture, const PictureRect& changed) = 0;
    // Shows the whole picture again, with its bars (the window was resized or uncovered).
    virtual void show_again(const Surface& picture) = 0;
    virtual PicturePlacement placement() const = 0;
    virtual const char* name() const = 0;  // how it shows the picture, for the media log
};

// Through SDL's renderer (the driver SDL_RENDER_DRIVER names, else SDL's choice); null when
// none can be made.
std::unique_ptr<Presenter> Make_Renderer_Presenter(SDL_Window* window);
// Into the window's own pixels; null when SDL cannot give them.
std::unique_ptr<Presenter> Make_Surface_Presenter(SDL_Window* window);

}  // namespace platform
