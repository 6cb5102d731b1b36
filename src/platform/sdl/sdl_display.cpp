/*
 * Answers questions about the display under an SDL window that SDL's own interface leaves open.
 * With X11 built in and in use it asks the X library directly; otherwise it falls back on SDL or
 * on what the machine offers.
 */
#include "platform/sdl/sdl_display.h"

#include <SDL_syswm.h>
#include <dirent.h>

#include <cstring>

namespace platform {

namespace {

// The kernel names render nodes renderD128 and up, so the prefix is enough.
bool has_render_node() {
    DIR* dri = opendir("/dev/dri");
    if (!dri) return false;
    bool found = false;
    while (dirent* entry = readdir(dri))
        if (std::strncmp(entry->d_name, "renderD", 7) == 0) found = true;
    closedir(dri);
    return found;
}

}  // namespace

DisplayConnection Display_Connection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL checks this version before filling info; without it the query fails.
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
    // This counts the events but leaves them in the X library's queue for SDL to read.
    if (connection.display) return XEventsQueued(static_cast<Display*>(connection.display), QueuedAfterFlush) > 0;
#else
    (void)connection;
#endif
    SDL_PumpEvents();  // another display: SDL's own pump reads and sends everything
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

bool Display_Has_Gpu(SDL_Window* window) {
    if (!has_render_node()) return false;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        Display* display = info.info.x11.display;
        int opcode = 0, event = 0, error = 0;
        // Either extension is enough; the numbers filled in are not used.
        return XQueryExtension(display, "DRI3", &opcode, &event, &error) ||
               XQueryExtension(display, "DRI2", &opcode, &event, &error);
    }
#else
    (void)window;
#endif
    return true;  // another display (Wayland): its compositor draws with the processor
}

}  // namespace platform
