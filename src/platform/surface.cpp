#include "platform/surface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace platform {

uint64_t g_surface_epoch = 1;

namespace {
uint64_t g_last_serial = 0;  // the last number serial() gave
}  // namespace

uint64_t Surface::serial() const {
    if (serial_ == 0) serial_ = ++g_last_serial;
    return serial_;
}

namespace {

inline Colour combine(Colour dst, Colour src, Rop rop) {
    switch (rop) {
    case Rop::And: return dst & src;
    case Rop::Or: return dst | src;
    case Rop::Copy: break;
    }
    return src;
}

// Eight pixels at a time (GCC and Clang vector extensions: one AVX2 operation, or two SSE2
// ones, or plain words on any other target).
using Pixels8 = Colour __attribute__((vector_size(32)));

[[maybe_unused]] inline void fill8(Colour* d, Colour c) {  // where wmemset cannot fill words
    Pixels8 v = {c, c, c, c, c, c, c, c};
    std::memcpy(d, &v, sizeof v);
}
inline void and8(Colour* d, const Colour* s) {
    Pixels8 a, b;
    std::memcpy(&a, d, sizeof a);
    std::memcpy(&b, s, sizeof b);
    a &= b;
    std::memcpy(d, &a, sizeof a);
}
inline void or8(Colour* d, const Colour* s) {
    Pixels8 a, b;
    std::memcpy(&a, d, sizeof a);
    std::memcpy(&b, s, sizeof b);
    a |= b;
    std::memcpy(d, &a, sizeof a);
}

void fill_row(Colour* d, int n, Colour c) {
    if constexpr (sizeof(wchar_t) == sizeof(Colour)) {
        // The C library's fill of 32-bit words is tuned to the processor (the wide characters
        // of glibc are 32-bit words).
        std::wmemset(reinterpret_cast<wchar_t*>(d), wchar_t(c), size_t(std::max(n, 0)));
    } else {
        int i = 0;
        for (; i + 8 <= n; i += 8) fill8(d + i, c);
        for (; i < n; ++i) d[i] = c;
    }
}

// On x86, a function built for the wider vectors of newer processors as well, the variant
// picked at load time; elsewhere (WebAssembly in the browser) the one plain build.
#if defined(__x86_64__) || defined(__i386__)
#define X86_WIDE_VARIANTS __attribute__((target_clones("avx2", "default")))
#else
#define X86_WIDE_VARIANTS
#endif

// One row of a raster operation; the rows do not overlap.
X86_WIDE_VARIANTS void combine_row(Colour* d, const Colour* s, int n, Rop rop) {
    if (rop == Rop::Copy) { std::memcpy(d, s, size_t(n) * sizeof(Colour)); return; }
    int i = 0;
    if (rop == Rop::And) {
        for (; i + 8 <= n; i += 8) and8(d + i, s + i);
        for (; i < n; ++i) d[i] &= s[i];
    } else {
        for (; i + 8 <= n; i += 8) or8(d + i, s + i);
        for (; i < n; ++i) d[i] |= s[i];
    }
}

}  // namespace

Surface::Surface(int width, int height, Colour fill) { resize(width, height, fill); }

Surface& Surface::operator=(const Surface& other) {
    width_ = other.width_;
    height_ = other.height_;
    pixels_ = other.pixels_;
    touch();
    return *this;
}

Surface& Surface::operator=(Surface&& other) noexcept {
    width_ = other.width_;
    height_ = other.height_;
    pixels_ = std::move(other.pixels_);
    touch();
    other.touch();
    return *this;
}

void Surface::resize(int width, int height, Colour fill) {
    touch();
    size_t count = size_t(std::max(0, width)) * size_t(std::max(0, height));
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // The same size keeps the memory; either way the pixels are filled once, by the C
    // library's fill.
    if (pixels_.size() != count) {
        pixels_.clear();
        pixels_.resize(count);  // left unfilled by PixelAllocator
    }
    fill_row(pixels_.data(), int(count), fill);
}

void Surface::clear(Colour colour) {
    touch();
    fill_row(pixels_.data(), int(pixels_.size()), colour);
}

void Surface::fill_box(int x, int y, int w, int h, Colour c, Rop rop) {
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
    if (x0 >= x1 || y0 >= y1) return;
    touch();
    for (int yy = y0; yy < y1; ++yy) {
        Colour* row = &pixels_[size_t(yy) * width_];
        if (rop == Rop::Copy) fill_row(row + x0, x1 - x0, c);
        else for (int xx = x0; xx < x1; ++xx) row[xx] = combine(row[xx], c, rop);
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
    Colour* to = dst.data();
    for (int y = 0; y < h; ++y)
        combine_row(to + size_t(dy + y) * dst.width() + dx, src.data() + size_t(sy + y) * src.width() + sx, w, rop);
}

void Mirror_Blt(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy) {
    // The rows every column keeps, clipped as Bit_Blt clips them.
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    if (dy < 0) {
        sy -= dy;
        h += dy;
        dy = 0;
    }
    h = std::min({h, src.height() - sy, dst.height() - dy});
    if (h <= 0 || w <= 0) return;
    std::vector<Colour> column(static_cast<size_t>(h));  // read whole before it is written: src may be dst
    const Colour* from = src.data();
    Colour* to = dst.data();  // the same pixels when src is dst
    const size_t from_w = size_t(src.width()), to_w = size_t(dst.width());
    for (int c = 0; c < w; ++c) {
        int to_x = dx + c, from_x = sx + w - 1 - c;
        if (to_x < 0 || to_x >= dst.width() || from_x < 0 || from_x >= src.width()) continue;
        for (int y = 0; y < h; ++y) column[size_t(y)] = from[size_t(sy + y) * from_w + size_t(from_x)];
        for (int y = 0; y < h; ++y) to[size_t(dy + y) * to_w + size_t(to_x)] = column[size_t(y)];
    }
}

namespace {

// Source column of target column x (0 <= x < dw) of a nearest-neighbour stretch.
inline int stretched_column(int x, int sx, int sw, int dw, bool flip_x) {
    int ox = int((int64_t(x) * sw) / dw);
    return sx + (flip_x ? sw - 1 - ox : ox);
}

// The source rows of the last stretch, each already widened to the target width: the title
// screen enlarges the same brick tile several times a frame, every frame.  Valid while the
// source is the same surface with the same stamp.
struct WideRows {
    const Surface* src = nullptr;
    uint64_t stamp = 0;
    int src_w = 0, sx = 0, sw = 0, dw = 0, sy = 0, sh = 0;
    bool flip_x = false;
    int kept_from = 0, kept_to = 0;  // target columns (0..dw) whose source column exists
    std::vector<Colour> pixels;      // sh rows of dw pixels; row r is source row sy + r

    bool fits(const Surface& s, int sx_, int sw_, int dw_, int sy_, int sh_, bool flip) const {
        return src == &s && stamp == s.stamp() && src_w == s.width() && sx == sx_ && sw == sw_ && dw == dw_ &&
               sy == sy_ && sh == sh_ && flip_x == flip;
    }

    void fill(const Surface& s, int sx_, int sw_, int dw_, int sy_, int sh_, bool flip) {
        src = &s; stamp = s.stamp(); src_w = s.width();
        sx = sx_; sw = sw_; dw = dw_; sy = sy_; sh = sh_; flip_x = flip;
        ++g_surface_epoch;  // a later write to the source gets a newer stamp than the one kept
        kept_from = dw;
        kept_to = 0;
        std::vector<int> column(size_t(dw), -1);
        for (int x = 0; x < dw; ++x) {
            int c = stretched_column(x, sx, sw, dw, flip_x);
            if (c < 0 || c >= src_w) continue;
            column[size_t(x)] = c;
            kept_from = std::min(kept_from, x);
            kept_to = x + 1;
        }
        pixels.assign(size_t(dw) * size_t(sh), 0);
        for (int r = 0; r < sh; ++r) {
            int row = sy + r;
            if (row < 0 || row >= s.height()) continue;
            const Colour* from = s.data() + size_t(row) * src_w;
            Colour* to = pixels.data() + size_t(r) * dw;
            for (int x = kept_from; x < kept_to; ++x) to[x] = from[column[size_t(x)]];
        }
    }
};

WideRows g_wide_rows;
constexpr size_t kWideRowsMax = size_t(1) << 20;  // pixels; bigger stretches are not kept

}  // namespace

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
    if (size_t(dw) * size_t(sh) > kWideRowsMax) {
        // Too big to keep: widen one source row at a time, as the target rows come to it.
        WideRows once;
        int widened = -1;
        for (int y = 0; y < dh; ++y) {
            int ty = dy + y;
            if (ty < 0 || ty >= dst.height()) continue;
            int oy = int((int64_t(y) * sh) / dh);
            int row = sy + (flip_y ? sh - 1 - oy : oy);
            if (row < 0 || row >= from->height()) continue;
            if (row != widened) once.fill(*from, sx, sw, dw, row, 1, flip_x);
            widened = row;
            int a = std::max(once.kept_from, -dx), b = std::min(once.kept_to, dst.width() - dx);
            if (a < b) combine_row(dst.data() + size_t(ty) * dst.width() + dx + a, once.pixels.data() + a, b - a, rop);
        }
        return;
    }
    WideRows local;
    WideRows& wide = from == &tmp ? local : g_wide_rows;
    if (!wide.fits(*from, sx, sw, dw, sy, sh, flip_x)) wide.fill(*from, sx, sw, dw, sy, sh, flip_x);
    // The columns kept: inside the target and with a source column.
    int a = std::max(wide.kept_from, -dx), b = std::min(wide.kept_to, dst.width() - dx);
    if (a >= b) return;
    Colour* to = dst.data();
    // Target row y takes source row floor(y * sh / dh), stepped without a division per row.
    const int whole = sh / dh, part = sh % dh;
    int oy = 0, rest = 0;
    for (int y = 0; y < dh; ++y, oy += whole, rest += part) {
        if (rest >= dh) { rest -= dh; ++oy; }
        int ty = dy + y;
        if (ty < 0 || ty >= dst.height()) continue;
        int r = flip_y ? sh - 1 - oy : oy;
        if (sy + r < 0 || sy + r >= from->height()) continue;
        combine_row(to + size_t(ty) * dst.width() + dx + a, wide.pixels.data() + size_t(r) * dw + a, b - a, rop);
    }
}

void Make_Mask_Surface(Surface& dst, const Surface& src, int w, int h, Colour key) {
    const int rows = std::min(h, dst.height()), columns = std::min(w, dst.width());
    if (rows <= 0 || columns <= 0) return;
    Colour* out = dst.data();
    const int inside = std::min(columns, src.width());  // columns the source has
    for (int y = 0; y < rows; ++y) {
        Colour* d = out + size_t(y) * size_t(dst.width());
        if (y >= src.height()) {
            fill_row(d, columns, 0xFFFFFF);
            continue;
        }
        const Colour* s = src.data() + size_t(y) * size_t(src.width());
        for (int x = 0; x < inside; ++x) d[x] = s[x] == key ? 0xFFFFFF : 0x000000;
        fill_row(d + inside, columns - inside, 0xFFFFFF);
    }
}

}  // namespace platform
