#include "platform/sdl/sdl_whole_screen.h"

#include <SDL_syswm.h>

namespace platform {

namespace {

// A window manager takes the requests to place and size windows on the root window: it has
// selected SubstructureRedirect there, which no other client can.
bool window_manager_runs(Display* display, Window root) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, root, &attributes) != 0 &&
           (attributes.all_event_masks & SubstructureRedirectMask) != 0;
}

}  // namespace

void Cover_Display_Without_Window_Manager(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    Window xwindow = info.info.x11.window;
    SDL_Rect bounds;
    int index = SDL_GetWindowDisplayIndex(window);
    if (index < 0 || SDL_GetDisplayBounds(index, &bounds) != 0) return;
    if (window_manager_runs(display, DefaultRootWindow(display))) return;
    XMoveResizeWindow(display, xwindow, bounds.x, bounds.y, unsigned(bounds.w), unsigned(bounds.h));
    XRaiseWindow(display, xwindow);
    XSync(display, False);
}

}  // namespace platform
