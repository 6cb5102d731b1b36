#include "platform/sdl/sdl_present.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

PicturePlacement Place_Picture(int w, int h) {
    int scale = std::max(1, std::min(w / kPictureWidth, h / kPictureHeight));
    return {scale, (w - kPictureWidth * scale) / 2, (h - kPictureHeight * scale) / 2};
}

namespace {

// The part of `r` that lies in the picture.
PictureRect clipped(PictureRect r, int w, int h) {
    int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    int x1 = std::min(r.x + r.w, w), y1 = std::min(r.y + r.h, h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Each of the n pixels s times over (with the alpha bits set where the format has them): the
// usual scales get loops of their own, which the compiler turns into vector code.
void enlarge_row(const Colour* from, int n, int s, Colour alpha, Colour* out) {
    if (s == 1) {
        for (int i = 0; i < n; ++i) out[i] = from[i] | alpha;
    } else if (s == 2) {
        for (int i = 0; i < n; ++i) out[2 * i] = out[2 * i + 1] = from[i] | alpha;
    } else {
        for (int i = 0; i < n; ++i) std::fill_n(out + size_t(i) * size_t(s), s, from[i] | alpha);
    }
}

class RendererPresenter final : public Presenter {
public:
    RendererPresenter(SDL_Renderer* renderer, SDL_Texture* texture) : renderer_(renderer), texture_(texture) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name) name_ = info.name;
    }
    ~RendererPresenter() override {
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
    }

    void show(const Surface& picture, const PictureRect& changed) override {
        PictureRect r =
            clipped(changed, std::min(picture.width(), kPictureWidth), std::min(picture.height(), kPictureHeight));
        if (r.w > 0) {
            // The texture's pixels are 0xRRGGBB words, as the picture's are: only the rectangle
            // that changed goes up.
            SDL_Rect rect{r.x, r.y, r.w, r.h};
            const Colour* from = picture.data() + size_t(r.y) * size_t(picture.width()) + size_t(r.x);
            SDL_UpdateTexture(texture_, &rect, from, picture.width() * int(sizeof(Colour)));
        }
        draw();
    }

    void show_again(const Surface& picture) override { show(picture, {0, 0, picture.width(), picture.height()}); }

private:
    void draw() {
        PicturePlacement p = placement();
        SDL_Rect to{p.left, p.top, kPictureWidth * p.scale, kPictureHeight * p.scale};
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, &to);
        SDL_RenderPresent(renderer_);
    }

public:
    PicturePlacement placement() const override {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        return Place_Picture(w, h);
    }
    const char* name() const override { return name_.c_str(); }

private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
    std::string name_ = "renderer";
};

class SurfacePresenter final : public Presenter {
public:
    explicit SurfacePresenter(SDL_Window* window) : window_(window) {}

    void show(const Surface& picture, const PictureRect& changed) override {
        SDL_Surface* window = SDL_GetWindowSurface(window_);
        if (!window) return;
        // A window surface of another size (SDL made a new one) has none of the picture yet.
        if (window != last_ || window->w != last_w_ || window->h != last_h_) return show_all(window, picture);
        PictureRect r =
            clipped(changed, std::min(picture.width(), kPictureWidth), std::min(picture.height(), kPictureHeight));
        if (r.w <= 0) return;
        SDL_Rect sent = draw(window, picture, r);
        if (sent.w > 0 && sent.h > 0) SDL_UpdateWindowSurfaceRects(window_, &sent, 1);
    }

    void show_again(const Surface& picture) override {
        if (SDL_Surface* window = SDL_GetWindowSurface(window_)) show_all(window, picture);
    }

    PicturePlacement placement() const override {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return Place_Picture(w, h);
    }
    const char* name() const override { return "window surface"; }

private:
    void show_all(SDL_Surface* window, const Surface& picture) {
        last_ = window;
        last_w_ = window->w;
        last_h_ = window->h;
        SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
        draw(window, picture,
             {0, 0, std::min(picture.width(), kPictureWidth), std::min(picture.height(), kPictureHeight)});
        SDL_UpdateWindowSurface(window_);
    }

    // Enlarges the rectangle of the picture into the window's pixels; the window's rectangle
    // that it covered.
    SDL_Rect draw(SDL_Surface* window, const Surface& picture, const PictureRect& r) {
        PicturePlacement p = Place_Picture(window->w, window->h);
        const int s = p.scale;
        // Only the columns and rows that land inside the window.
        int x0 = std::max(r.x, (-p.left + s - 1) / s), x1 = std::min(r.x + r.w, (window->w - p.left) / s);
        int y0 = std::max(r.y, (-p.top + s - 1) / s), y1 = std::min(r.y + r.h, (window->h - p.top) / s);
        if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
        const int wide = (x1 - x0) * s;
        row_.resize(size_t(wide));
        // The X server's usual 24-bit visual is 0xRRGGBB words too: rows are copied as they
        // are, other formats are converted.
        const uint32_t format = window->format->format;
        const bool same = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
        const Colour opaque = format == SDL_PIXELFORMAT_ARGB8888 ? 0xFF000000u : 0u;
        if (SDL_MUSTLOCK(window)) SDL_LockSurface(window);
        for (int y = y0; y < y1; ++y) {
            const Colour* from = picture.data() + size_t(y) * size_t(picture.width());
            enlarge_row(from + x0, x1 - x0, s, opaque, row_.data());
            for (int k = 0; k < s; ++k) {
                auto* to = static_cast<uint8_t*>(window->pixels) + size_t(p.top + y * s + k) * size_t(window->pitch) +
                           size_t(p.left + x0 * s) * window->format->BytesPerPixel;
                if (same) std::memcpy(to, row_.data(), size_t(wide) * sizeof(Colour));
                else
                    SDL_ConvertPixels(wide, 1, SDL_PIXELFORMAT_RGB888, row_.data(), wide * 4, format, to,
                                      window->pitch);
            }
        }
        if (SDL_MUSTLOCK(window)) SDL_UnlockSurface(window);
        return {p.left + x0 * s, p.top + y0 * s, wide, (y1 - y0) * s};
    }

    SDL_Window* window_;
    std::vector<Colour> row_;      // one row enlarged
    SDL_Surface* last_ = nullptr;  // the window surface last drawn whole, and its size
    int last_w_ = 0, last_h_ = 0;
};

}  // namespace

std::unique_ptr<Presenter> Make_Renderer_Presenter(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) return nullptr;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kPictureWidth, kPictureHeight);
    if (!texture) {
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);  // sharp: whole scales, no smoothing
    return std::make_unique<RendererPresenter>(renderer, texture);
}

std::unique_ptr<Presenter> Make_Surface_Presenter(SDL_Window* window) {
    if (!SDL_GetWindowSurface(window)) return nullptr;
    return std::make_unique<SurfacePresenter>(window);
}

}  // namespace platform
