#include "platform/surface.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

inline Colour combine(Colour dst, Colour src, Rop rop) {
    switch (rop) {
    case Rop::And: return dst & src;
    case Rop::Or: return dst | src;
    case Rop::Copy: break;
    }
    return src;
}

}  // namespace

Surface::Surface(int width, int height, Colour fill) { resize(width, height, fill); }

void Surface::resize(int width, int height, Colour fill) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(size_t(width_) * height_, fill);
}

void Surface::clear(Colour colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }

void Surface::fill_box(int x, int y, int w, int h, Colour c, Rop rop) {
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
    for (int yy = y0; yy < y1; ++yy) {
        Colour* row = &pixels_[size_t(yy) * width_];
        for (int xx = x0; xx < x1; ++xx) row[xx] = combine(row[xx], c, rop);
    }
}

void Surface::box(int x, int y, int w, int h, Colour c) {
    if (w <= 0 || h <= 0) return;
    fill_box(x, y, w, 1, c);
    fill_box(x, y + h - 1, w, 1, c);
    fill_box(x, y, 1, h, c);
    fill_box(x + w - 1, y, 1, h, c);
}

void Surface::line(int x1, int y1, int x2, int y2, Colour c) {
    // Bresenham; like the desktop call, the end point itself is not drawn.
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    while (x1 != x2 || y1 != y2) {
        pset(x1, y1, c);
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x1 += sx; }
        if (e2 <= dx) { err += dx; y1 += sy; }
    }
}

void Bit_Blt(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy, Rop rop) {
    // Clip against the source and the target.
    if (sx < 0) { dx -= sx; w += sx; sx = 0; }
    if (sy < 0) { dy -= sy; h += sy; sy = 0; }
    if (dx < 0) { sx -= dx; w += dx; dx = 0; }
    if (dy < 0) { sy -= dy; h += dy; dy = 0; }
    w = std::min({w, src.width() - sx, dst.width() - dx});
    h = std::min({h, src.height() - sy, dst.height() - dy});
    if (w <= 0 || h <= 0) return;
    // Same surface and overlapping: go through a copy of the rows.
    if (&dst == &src) {
        std::vector<Colour> tmp(size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) tmp[size_t(y) * w + x] = src.get(sx + x, sy + y);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                dst.set(dx + x, dy + y, combine(dst.get(dx + x, dy + y), tmp[size_t(y) * w + x], rop));
        return;
    }
    for (int y = 0; y < h; ++y) {
        const Colour* s = src.data() + size_t(sy + y) * src.width() + sx;
        Colour* d = dst.data() + size_t(dy + y) * dst.width() + dx;
        if (rop == Rop::Copy) std::copy(s, s + w, d);
        else for (int x = 0; x < w; ++x) d[x] = combine(d[x], s[x], rop);
    }
}

void Stretch_Blt(Surface& dst, int dx, int dy, int dw, int dh, const Surface& src, int sx, int sy,
                 int sw, int sh, Rop rop) {
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;
    bool flip_x = (dw < 0) != (sw < 0), flip_y = (dh < 0) != (sh < 0);
    if (dw < 0) { dx += dw + 1; dw = -dw; }
    if (dh < 0) { dy += dh + 1; dh = -dh; }
    if (sw < 0) { sx += sw + 1; sw = -sw; }
    if (sh < 0) { sy += sh + 1; sh = -sh; }
    Surface tmp;
    const Surface* from = &src;
    if (&dst == &src) { tmp = src; from = &tmp; }
    // Nearest neighbour: each target column takes source column floor(x * sw / dw), worked out
    // once per call; columns that fall outside either picture are left out.
    std::vector<int> target_x, source_x;
    target_x.reserve(size_t(dw));
    source_x.reserve(size_t(dw));
    for (int x = 0; x < dw; ++x) {
        int tx = dx + x;
        if (tx < 0 || tx >= dst.width()) continue;
        int ox = int((int64_t(x) * sw) / dw);
        int sxx = sx + (flip_x ? sw - 1 - ox : ox);
        if (sxx < 0 || sxx >= from->width()) continue;
        target_x.push_back(tx);
        source_x.push_back(sxx);
    }
    if (target_x.empty()) return;
    for (int y = 0; y < dh; ++y) {
        int ty = dy + y;
        if (ty < 0 || ty >= dst.height()) continue;
        int oy = int((int64_t(y) * sh) / dh);
        int syy = sy + (flip_y ? sh - 1 - oy : oy);
        if (syy < 0 || syy >= from->height()) continue;
        const Colour* srow = from->data() + size_t(syy) * from->width();
        Colour* drow = dst.data() + size_t(ty) * dst.width();
        if (rop == Rop::Copy) {
            for (size_t i = 0; i < target_x.size(); ++i) drow[target_x[i]] = srow[source_x[i]];
        } else {
            for (size_t i = 0; i < target_x.size(); ++i) drow[target_x[i]] = combine(drow[target_x[i]], srow[source_x[i]], rop);
        }
    }
}

void Make_Mask_Surface(Surface& dst, const Surface& src, int w, int h, Colour key) {
    for (int y = 0; y < h && y < dst.height(); ++y)
        for (int x = 0; x < w && x < dst.width(); ++x) {
            bool transparent = !src.inside(x, y) || src.get(x, y) == key;
            dst.set(x, y, transparent ? 0xFFFFFF : 0x000000);
        }
}

}  // namespace platform
