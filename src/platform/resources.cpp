/*
 * Looks up embedded resources by kind and key in one table; numbered ones use the number's decimal
 * text as key. Waves and the icon are handed out as views of the embedded bytes, bitmaps are
 * decoded through SDL_image, and texts are copied. Strings come from a text resource that is
 * parsed once, at the first lookup.
 */
#include "platform/resources.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <map>

#include "platform/language.h"
#include "platform/resources_table.h"

namespace platform {

namespace {

// Scans the table in order, so the first match wins; an entry with a null kind ends it.
const ResourceEntry* find(const char* kind, const std::string& key) {
    for (const ResourceEntry* e = kResourceTable; e->kind; ++e)
        if (std::strcmp(e->kind, kind) == 0 && key == e->key) return e;
    return nullptr;
}

std::string_view bytes(const ResourceEntry* e) {
    if (!e) return {};
    return {reinterpret_cast<const char*>(e->begin), size_t(e->end - e->begin)};
}

// Each line is a number, a tab and the text. Lines without a tab or a readable number are skipped,
// and a repeated number keeps its last text.
const std::map<int, std::string>& string_table() {
    static const std::map<int, std::string> table = [] {
        std::map<int, std::string> t;
        std::string_view text = bytes(find("text", "strings"));
        size_t pos = 0;
        while (pos < text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) end = text.size();
            std::string line(text.substr(pos, end - pos));
            pos = end + 1;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            size_t tab = line.find('\t');
            if (tab == std::string::npos) continue;
            try { t[std::stoi(line.substr(0, tab))] = line.substr(tab + 1); } catch (...) {}
        }
        return t;
    }();
    return table;
}

}  // namespace

std::string_view Resource_Icon() { return bytes(find("icon", "veldran")); }

bool Resource_Bitmap(int id, Surface& out) {
    std::string_view data = bytes(find("bitmap", std::to_string(id)));
    if (data.empty()) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), int(data.size()));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) return false;
    // Whatever the picture's own format, this gives 32-bit pixels to copy. out is resized after
    // the last step that can fail, which leaves it untouched on false.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    if (!rgb) return false;
    out.resize(rgb->w, rgb->h);
    SDL_LockSurface(rgb);
    Colour* to = out.data();
    for (int y = 0; y < rgb->h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch);
        Colour* line = to + size_t(y) * size_t(rgb->w);
        // Clears the unused top byte, which the conversion may have filled.
        for (int x = 0; x < rgb->w; ++x) line[x] = row[x] & 0xFFFFFF;
    }
    SDL_UnlockSurface(rgb);
    SDL_FreeSurface(rgb);
    return true;
}

std::string_view Resource_Wave(int id) { return bytes(find("wave", std::to_string(id))); }

std::string Resource_String(int id) {
    auto it = string_table().find(id);
    // Translated at each call, not when the table is built, so the cached table does not depend on
    // the language.
    return it == string_table().end() ? std::string() : Tr(it->second);
}

std::string Resource_Text(const std::string& name) { return std::string(bytes(find("text", name))); }

}  // namespace platform
