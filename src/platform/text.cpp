#include "platform/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "platform/font_file.h"
#include "platform/utf8.h"

namespace platform {

namespace {

struct Glyph {
    int advance = 0;
    int min_x = 0, max_y = 0;       // placement relative to the pen and the baseline
    int w = 0, h = 0;
    std::vector<uint8_t> coverage;  // 1 where the glyph is inked
};

struct LoadedFont {
    TTF_Font* font = nullptr;
    int ascent = 0;
    int height = 0;
    std::map<char32_t, Glyph> glyphs;
    LoadedFont() = default;
    LoadedFont(const LoadedFont&) = delete;
    LoadedFont& operator=(const LoadedFont&) = delete;
    ~LoadedFont() {  // the fonts live until the program ends; closing them keeps leak checks quiet
        if (font && TTF_WasInit()) TTF_CloseFont(font);
    }
};

std::string g_font_file;                                              // IPAGothic's file (Find_Font_File)
std::map<std::pair<int, bool>, std::unique_ptr<LoadedFont>> g_fonts;  // by pixel size and bold

LoadedFont* font_for(const FontSpec& wanted) {
    if (g_font_file.empty()) {  // measured before start-up loaded the fonts: load them now
        std::string error;
        Init_Fonts(error);
    }
    auto key = std::make_pair(wanted.pixels(), wanted.bold);
    auto it = g_fonts.find(key);
    if (it != g_fonts.end()) return it->second.get();
    auto loaded = std::make_unique<LoadedFont>();
    if (!g_font_file.empty()) {
        loaded->font = TTF_OpenFont(g_font_file.c_str(), key.first);
        if (loaded->font) {
            TTF_SetFontHinting(loaded->font, TTF_HINTING_NORMAL);
            if (wanted.bold) TTF_SetFontStyle(loaded->font, TTF_STYLE_BOLD);
            loaded->ascent = TTF_FontAscent(loaded->font);
            loaded->height = TTF_FontHeight(loaded->font);
        }
    }
    if (!loaded->font) loaded->height = key.first;
    return (g_fonts[key] = std::move(loaded)).get();
}

const Glyph& glyph_for(LoadedFont& f, char32_t ch) {
    auto it = f.glyphs.find(ch);
    if (it != f.glyphs.end()) return it->second;
    Glyph g;
    if (f.font) {
        int minx, maxx, miny, maxy, adv;
        if (TTF_GlyphMetrics32(f.font, ch, &minx, &maxx, &miny, &maxy, &adv) == 0) g.advance = adv;
        SDL_Color white{255, 255, 255, 255};
        // Solid rendering: one palette index per pixel, no blending, the font's hinting.
        SDL_Surface* s = TTF_RenderGlyph32_Solid(f.font, ch, white);
        if (s) {
            g.w = s->w;
            g.h = s->h;
            g.coverage.resize(size_t(g.w) * g.h);
            SDL_LockSurface(s);
            for (int y = 0; y < g.h; ++y) {
                const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
                for (int x = 0; x < g.w; ++x) g.coverage[size_t(y) * g.w + x] = row[x] ? 1 : 0;
            }
            SDL_UnlockSurface(s);
            SDL_FreeSurface(s);
        }
    } else {
        g.advance = 0;  // without a font nothing is drawn, and the character takes no room
    }
    return f.glyphs.emplace(ch, std::move(g)).first->second;
}

}  // namespace

int FontSpec::pixels() const { return int(std::lround(points * 96.0 / 72.0)); }

FontSpec Font_At_Pixels(FontSpec font, int pixels) {
    pixels = std::max(pixels, kSmallestTextPixels);
    font.points = pixels * 72.0 / 96.0;
    if (pixels < kSmallestBoldPixels) font.bold = false;
    return font;
}

bool Init_Fonts(std::string& error) {
    if (!g_font_file.empty()) return true;
    if (!TTF_WasInit() && TTF_Init() != 0) { error = std::string("SDL_ttf: ") + TTF_GetError(); return false; }
    g_font_file = Find_Font_File(error);
    return !g_font_file.empty();
}

int Text_Width(const std::string& utf8, const FontSpec& wanted) {
    LoadedFont* f = font_for(wanted);
    int w = 0;
    for (char32_t ch : Utf8_Decode(utf8)) w += glyph_for(*f, ch).advance;
    return w;
}

int Line_Height(const FontSpec& wanted) { return font_for(wanted)->height; }

namespace {

constexpr size_t kMostWatched = 4000;  // texts kept while watching: a long run draws many numbers

struct Watch {
    bool on = false;
    std::vector<std::string> drawn, cut;
    std::set<std::string, std::less<>> seen_drawn, seen_cut;
};
Watch g_watch;  // what the tests of a translation asked to see

void note(std::vector<std::string>& list, std::set<std::string, std::less<>>& seen, const std::string& text) {
    if (list.size() < kMostWatched && seen.insert(text).second) list.push_back(text);
}

// Whether any ink of the glyph at (pen, y) falls outside x0..x1, y0..y1 (x1, y1 excluded).
bool ink_outside(const Glyph& g, int pen, int y, int x0, int y0, int x1, int y1) {
    for (int gy = 0; gy < g.h; ++gy)
        for (int gx = 0; gx < g.w; ++gx)
            if (g.coverage[size_t(gy) * size_t(g.w) + size_t(gx)] &&
                (pen + gx < x0 || pen + gx >= x1 || y + gy < y0 || y + gy >= y1))
                return true;
    return false;
}

}  // namespace

void Watch_Drawn_Texts() { g_watch = Watch{true, {}, {}, {}, {}}; }
const std::vector<std::string>& Drawn_Texts() { return g_watch.drawn; }
const std::vector<std::string>& Cut_Texts() { return g_watch.cut; }

void Draw_Text_Clipped(Surface& target, int x, int y, const std::string& utf8, const FontSpec& wanted,
                       Colour colour, int cx, int cy, int cw, int ch) {
    LoadedFont* f = font_for(wanted);
    // The clip, cut to the target: inside it every pixel can be written directly.
    const int x0 = std::max(cx, 0), y0 = std::max(cy, 0);
    const int x1 = std::min(cx + cw, target.width()), y1 = std::min(cy + ch, target.height());
    if (x0 >= x1 || y0 >= y1 || utf8.empty()) return;
    Colour* pixels = target.data();
    const size_t stride = size_t(target.width());
    if (g_watch.on) note(g_watch.drawn, g_watch.seen_drawn, utf8);
    bool cut = false;
    int pen = x;
    for (char32_t c : Utf8_Decode(utf8)) {
        const Glyph& g = glyph_for(*f, c);
        if (g_watch.on && !cut) cut = ink_outside(g, pen, y, cx, cy, cx + cw, cy + ch);  // its place, not the target
        // TTF renders a glyph in a box of the font's full height, baseline at the ascent.
        const int gx0 = std::max(0, x0 - pen), gx1 = std::min(g.w, x1 - pen);
        const int gy0 = std::max(0, y0 - y), gy1 = std::min(g.h, y1 - y);
        for (int gy = gy0; gy < gy1; ++gy) {
            const uint8_t* ink = g.coverage.data() + size_t(gy) * size_t(g.w);
            Colour* row = pixels + size_t(y + gy) * stride + pen;
            for (int gx = gx0; gx < gx1; ++gx)
                if (ink[gx]) row[gx] = colour;
        }
        pen += g.advance;
    }
    if (cut) note(g_watch.cut, g_watch.seen_cut, utf8);
}

void Draw_Text(Surface& target, int x, int y, const std::string& utf8, const FontSpec& font, Colour colour) {
    Draw_Text_Clipped(target, x, y, utf8, font, colour, 0, 0, target.width(), target.height());
}

}  // namespace platform
