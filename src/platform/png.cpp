#include "platform/png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace platform {

namespace {

// An SDL stream that only appends to a byte string: the picture is encoded in memory first,
// so that the file is written by us and every failure of the write is seen (SDL_image's own
// file writing reports success on a full disk).
SDL_RWops* appending_to(std::string& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return Sint64(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64, int whence) -> Sint64 {
        // PNG writing only ever appends; a stream without seeking reports where it is.
        return whence == RW_SEEK_CUR || whence == RW_SEEK_END ? self->size(self) : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

bool encode(const Surface& picture, std::string& bytes) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, picture.width(), picture.height(), 32, SDL_PIXELFORMAT_RGB888);
    if (!s) return false;
    SDL_LockSurface(s);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < picture.width(); ++x) row[x] = picture.get(x, y);
    }
    SDL_UnlockSurface(s);
    SDL_RWops* out = appending_to(bytes);
    bool ok = out && IMG_SavePNG_RW(s, out, 1) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace

bool Save_Png(const Surface& picture, const std::string& path, std::string* why) {
    std::string bytes;
    if (!encode(picture, bytes)) {
        if (why) *why = std::string("the picture cannot be encoded: ") + SDL_GetError();
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (why) *why = std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    int error = errno;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        if (why) *why = std::strerror(error ? error : errno);
        // No half picture is left behind, but only a plain file is ever removed: the path
        // may be a device (/dev/full) or a link the player keeps.
        std::error_code ignored;
        if (std::filesystem::symlink_status(path, ignored).type() == std::filesystem::file_type::regular)
            std::filesystem::remove(path, ignored);
    }
    return ok;
}

}  // namespace platform
