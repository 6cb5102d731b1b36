#include "platform/png.h"

#include <SDL.h>
#include <SDL_image.h>

namespace platform {

bool Save_Png(const Surface& picture, const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, picture.width(), picture.height(), 32, SDL_PIXELFORMAT_RGB888);
    if (!s) return false;
    SDL_LockSurface(s);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < picture.width(); ++x) row[x] = picture.get(x, y);
    }
    SDL_UnlockSurface(s);
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace platform
