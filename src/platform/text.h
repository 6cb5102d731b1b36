#pragma once
// Text drawing with the window font.  "ＭＳ ゴシック" is served by IPAGothic (a metric match),
// found through fontconfig (the browser version carries its own copy) and rendered without
// smoothing so it stays crisp at 12-15 px.
#include <string>
#include <vector>

#include "platform/surface.h"

namespace platform {

struct FontSpec {
    std::string name = "ＭＳ ゴシック";
    double points = 11.25;  // at 96 dpi: 11.25 pt = 15 px, 9.75 pt = 13 px, 9 pt = 12 px
    bool bold = true;
    int pixels() const;
};

// Text drawn smaller than its font's size, to fit its place, stays readable: never below
// kSmallestTextPixels (smaller, letters run together: M reads as N, e as a), and plain below
// kSmallestBoldPixels, where the bold fills the letters' holes (0, e, a, H and M become blocks).
constexpr int kSmallestTextPixels = 10;
constexpr int kSmallestBoldPixels = 12;
// `font` at `pixels` (at least kSmallestTextPixels), plain where bold would not read.
FontSpec Font_At_Pixels(FontSpec font, int pixels);

// Loads the font files once; returns false and fills `error` (naming the package) when the
// font cannot be found.
bool Init_Fonts(std::string& error);

int Text_Width(const std::string& utf8, const FontSpec& font);
int Line_Height(const FontSpec& font);
// Draws one line of text with its top-left corner at (x, y), clipped to `clip` (x, y, w, h).
void Draw_Text(Surface& target, int x, int y, const std::string& utf8, const FontSpec& font, Colour colour);
void Draw_Text_Clipped(Surface& target, int x, int y, const std::string& utf8, const FontSpec& font,
                       Colour colour, int clip_x, int clip_y, int clip_w, int clip_h);

// For the tests of a translation: once watching starts (afresh at every call), every text
// drawn, each once, and those of them whose ink the clip or the target's edge cut off (a
// text too long for its place).  Off until asked for.
void Watch_Drawn_Texts();
const std::vector<std::string>& Drawn_Texts();
const std::vector<std::string>& Cut_Texts();

}  // namespace platform
