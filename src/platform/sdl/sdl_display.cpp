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
// XQueryExtension from the X library SDL has loaded already: the game links no X library itself.
bool x_server_has(Display* display, const char* extension) {
    static void* library = SDL_LoadObject("libX11.so.6");
    using Query = decltype(&XQueryExtension);
    auto query = library ? reinterpret_cast<Query>(SDL_LoadFunction(library, "XQueryExtension")) : nullptr;
    int opcode = 0, event = 0, error = 0;
    return query && query(display, extension, &opcode, &event, &error);
}
#endif

}  // namespace

int Display_Connection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        return ConnectionNumber(info.info.x11.display);
#else
    (void)window;
#endif
    return -1;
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
