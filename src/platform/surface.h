#pragma once
// Drawing surfaces with persistent content: 24-bit RGB pixels and the raster
// operations the game draws with (copy, AND, OR), stretch copy, boxes, lines.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace platform {

using Colour = uint32_t;  // 0xRRGGBB

constexpr Colour Rgb(int r, int g, int b) {
    return (Colour(r & 255) << 16) | (Colour(g & 255) << 8) | Colour(b & 255);
}

enum class Rop { Copy, And, Or };

// An allocator that leaves new pixels as they come: a surface that grows fills them at once,
// and zeroing them first would only write every pixel twice.
template <typename T>
struct PixelAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = PixelAllocator<U>;
    };
    PixelAllocator() = default;
    template <typename U>
    explicit PixelAllocator(const PixelAllocator<U>&) noexcept {}
    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;  // default-initialised: left as it is
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// The number that stamps surfaces written from now on; the window's compositor moves it on
// each time it looks, so a surface whose stamp differs from the one it saw has been drawn into.
extern uint64_t g_surface_epoch;

class Surface {
public:
    Surface() = default;
    Surface(int width, int height, Colour fill = 0);
    Surface(const Surface& other) : width_(other.width_), height_(other.height_), pixels_(other.pixels_) {}
    Surface(Surface&& other) noexcept
        : width_(other.width_), height_(other.height_), pixels_(std::move(other.pixels_)) { other.touch(); }
    Surface& operator=(const Surface& other);
    Surface& operator=(Surface&& other) noexcept;

    int width() const { return width_; }
    int height() const { return height_; }
    void resize(int width, int height, Colour fill = 0);  // content is discarded
    void clear(Colour colour);

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    Colour get(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }
    void set(int x, int y, Colour c) {
        touch();
        pixels_[size_t(y) * width_ + x] = c;
    }
    // Out-of-range reads give -1 ("no colour"); out-of-range writes are dropped.
    int64_t pixel(int x, int y) const { return inside(x, y) ? int64_t(get(x, y)) : -1; }
    void pset(int x, int y, Colour c) { if (inside(x, y)) set(x, y, c); }

    void fill_box(int x, int y, int w, int h, Colour c, Rop rop = Rop::Copy);
    void box(int x, int y, int w, int h, Colour c);  // outline
    void line(int x1, int y1, int x2, int y2, Colour c);

    const Colour* data() const { return pixels_.data(); }
    Colour* data() { touch(); return pixels_.data(); }  // the caller writes through it now

    // When the content last changed (see g_surface_epoch).
    uint64_t stamp() const { return stamp_; }
    void touch() {
        stamp_ = g_surface_epoch;
        serial_ = 0;
    }
    // A number that names the content as it is now, given to no other surface and to no other
    // content of this one: a drawer that keeps it knows whether anything was drawn since (on
    // the headless host too, whose epoch never moves on).
    uint64_t serial() const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Colour, PixelAllocator<Colour>> pixels_;
    uint64_t stamp_ = g_surface_epoch;
    mutable uint64_t serial_ = 0;  // 0: changed since the last serial() (numbered when asked)
};

// Copies the w x h rectangle at (sx, sy) of src onto dst at (dx, dy), combining
// with the raster operation; clipped to both surfaces.  src may be dst.
void Bit_Blt(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy,
             Rop rop = Rop::Copy);

// Copies the w x h rectangle at (sx, sy) of src onto dst at (dx, dy) mirrored left to right:
// the same as w copies of one column each, dst's column dx + c from src's column
// sx + w - 1 - c, from left to right, each clipped as Bit_Blt clips.  src may be dst.
void Mirror_Blt(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy);

// Copies src's (sx, sy, sw, sh) onto dst's (dx, dy, dw, dh), nearest-neighbour.
// A negative width or height mirrors the picture, as the desktop call does.
void Stretch_Blt(Surface& dst, int dx, int dy, int dw, int dh, const Surface& src, int sx, int sy,
                 int sw, int sh, Rop rop = Rop::Copy);

// The mask of a colour picture: white where src equals the key colour, black elsewhere.
void Make_Mask_Surface(Surface& dst, const Surface& src, int w, int h, Colour key);

}  // namespace platform
