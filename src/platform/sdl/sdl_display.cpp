#include "platform/sdl/sdl_display.h"

#include <SDL_syswm.h>
#include <dirent.h>

#include <cstring>

namespace platform {

namespace {

bool has_render_node() {
    DIR* dri = opendir("/dev/dri");
    if (!dri) return false;
    bool found = false;
    while (dirent* entry = readdir(dri))
        if (std::strncmp(entry->d_name, "renderD", 7) == 0) found = true;
    closedir(dri);
    return found;
}

#if defined(SDL_VIDEO_DRIVER_X11)
// A function of the X library SDL has loaded already: the game links no X library itself.
template <typename Fn>
Fn x_function(const char* name) {
    static void* library = SDL_LoadObject("libX11.so.6");
    return library ? reinterpret_cast<Fn>(SDL_LoadFunction(library, name)) : nullptr;
}

bool x_server_has(Display* display, const char* extension) {
    static auto query = x_function<decltype(&XQueryExtension)>("XQueryExtension");
    int opcode = 0, event = 0, error = 0;
    return query && query(display, extension, &opcode, &event, &error);
}
#endif

}  // namespace

DisplayConnection Display_Connection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        return {ConnectionNumber(info.info.x11.display), info.info.x11.display};
#else
    (void)window;
#endif
    return {};
}

bool Display_Has_Events(const DisplayConnection& connection) {
#if defined(SDL_VIDEO_DRIVER_X11)
    static auto queued = x_function<decltype(&XEventsQueued)>("XEventsQueued");
    if (queued && connection.display) return queued(static_cast<Display*>(connection.display), QueuedAfterFlush) > 0;
#else
    (void)connection;
#endif
    SDL_PumpEvents();  // no X library to ask: SDL's own pump reads and sends everything
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

bool Display_Has_Gpu(SDL_Window* window) {
    if (!has_render_node()) return false;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        Display* display = info.info.x11.display;
        return x_server_has(display, "DRI3") || x_server_has(display, "DRI2");
    }
#else
    (void)window;
#endif
    return true;  // another display (Wayland): its compositor draws with the processor
}

}  // namespace platform
