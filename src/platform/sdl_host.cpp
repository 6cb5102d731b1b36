// The SDL2 host: a real window of fixed size, shown at an integer scale of the logical
// 353 x 261 picture.  Sleeping waits on the event queue so a waiting game uses almost no CPU.
#include <SDL.h>

#include <deque>
#include <stdexcept>

#include "platform/backend.h"

namespace platform {

namespace {

constexpr int kLogicalW = 353, kLogicalH = 261;

// Letters give their capital's character code whatever the shift state, so SDLK_d gives 68, and F5
// gives 112 + 4 = 116. Left and right modifiers share one code. Zero means the key has no code
// here, and translate drops such events.
int key_code(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return 112 + (k - SDLK_F1);
    switch (k) {
    case SDLK_LEFT: return 37;
    case SDLK_UP: return 38;
    case SDLK_RIGHT: return 39;
    case SDLK_DOWN: return 40;
    case SDLK_RETURN: case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    case SDLK_SPACE: return 32;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return 16;
    case SDLK_LCTRL: case SDLK_RCTRL: return 17;
    default: return 0;
    }
}

class SdlHost final : public Backend {
public:
    SdlHost(int scale, const std::string& caption) {
        SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0)
            throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
        // Zero or less asks for the largest fitting scale. This has to follow the SDL start above,
        // because the display's bounds can be read only once video runs.
        if (scale <= 0) scale = fitting_scale();
        scale_ = scale;
        window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   kLogicalW * scale, kLogicalH * scale, 0);
        if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
        // From here on drawing and mouse positions are in logical pixels, whatever the scale of
        // the window.
        SDL_RenderSetLogicalSize(renderer_, kLogicalW, kLogicalH);
        SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
        // Four bytes a pixel, which is what present writes; streaming access is what lets it lock
        // the texture for each frame.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     kLogicalW, kLogicalH);
        SDL_StopTextInput();  // an active IME would swallow the arrow keys
        start_ = SDL_GetPerformanceCounter();
        freq_ = SDL_GetPerformanceFrequency();
    }
    // Goes in the reverse order of creation, since the texture belongs to the renderer and the
    // renderer to the window.
    ~SdlHost() override {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
    }

    bool headless() const override { return false; }

    // Milliseconds since the constructor ended. Multiplying before dividing keeps the parts of a
    // second. The result wraps after 2^32 ms, about 49 days, which sleep_until allows for.
    uint32_t now() override { return uint32_t((SDL_GetPerformanceCounter() - start_) * 1000 / freq_); }

    void poll(std::vector<InputEvent>& out) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) translate(e, out);
    }

    void sleep_until(uint32_t until) override {
        // Wait on the event queue for all but the last millisecond, then spin the rest so a
        // 40 ms wait ends as close to 40 ms as the system allows.
        for (;;) {
            // The signed difference stays right across the wrap of the clock: until = 5 with now =
            // 4294967290 leaves 11 ms.
            int32_t left = int32_t(until - now());
            if (left <= 0) return;
            // Waiting input ends the sleep early. It stays in the queue for the next poll.
            if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
            if (left > 2) {
                // The null event pointer leaves the arriving event in the queue instead of taking
                // it out. With 40 ms left this waits at most 38, and the rest is spun below.
                if (SDL_WaitEventTimeout(nullptr, left - 2)) return;
            } else {
                // SDL_HasEvents looks only at what is already queued, so new input has to be
                // gathered first.
                SDL_PumpEvents();
                if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
                // Gives up the rest of the time slice, so that other threads can run during the
                // spin.
                SDL_Delay(0);
            }
        }
    }

    void present(const Surface& frame) override {
        void* pixels;
        int pitch;
        if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
            // Both limits matter: a larger frame is cropped to the texture, and a smaller one is
            // not read past its edge.
            for (int y = 0; y < frame.height() && y < kLogicalH; ++y) {
                // The pitch is in bytes and may exceed 353 * 4 = 1412, so rows are stepped in
                // bytes before the cast to pixels.
                auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
                for (int x = 0; x < frame.width() && x < kLogicalW; ++x) row[x] = frame.get(x, y);
            }
            SDL_UnlockTexture(texture_);
        }
        // After a present the back buffer's contents are undefined, so the whole target is cleared
        // and drawn anew each time.
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    void text_input(bool on, int x, int y, int w, int h) override {
        if (on) {
            // SDL wants this rectangle in window coordinates, unlike the logical ones the caller
            // gives: at scale 2, x = 10 becomes 20.
            SDL_Rect r{x * scale_, y * scale_, w * scale_, h * scale_};
            SDL_SetTextInputRect(&r);
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }

    void snap_window_size() override {
        // A maximized window is brought back to its normal state first, so that the size set next
        // applies to it.
        SDL_RestoreWindow(window_);
        SDL_SetWindowSize(window_, kLogicalW * scale_, kLogicalH * scale_);
    }

private:
    // Static because the constructor calls it before scale_ is set. The result is 1 when the
    // bounds cannot be read or nothing larger fits.
    static int fitting_scale() {
        SDL_Rect usable;
        int best = 1;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
            for (int s = 1; s <= 4; ++s)
                if (kLogicalW * s <= usable.w && kLogicalH * s + 40 <= usable.h) best = s;
        return best;
    }

    void translate(const SDL_Event& e, std::vector<InputEvent>& out) {
        using T = InputEvent::Type;
        InputEvent ev;
        switch (e.type) {
        case SDL_QUIT: ev.type = T::Quit; break;
        case SDL_KEYDOWN: case SDL_KEYUP:
            ev.type = e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
            ev.key = key_code(e.key.keysym.sym);
            // A key without a code sends nothing, neither down nor up.
            if (!ev.key) return;
            break;
        case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT) return;
            ev.type = e.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp;
            ev.x = e.button.x;  // already logical: the renderer has a logical size
            ev.y = e.button.y;
            break;
        }
        case SDL_TEXTINPUT: ev.type = T::Text; ev.text = e.text.text; break;
        case SDL_TEXTEDITING: ev.type = T::Editing; ev.text = e.edit.text; ev.cursor = e.edit.start; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_RESIZED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
                ev.type = T::Resized;
                int w, h;
                SDL_GetWindowSize(window_, &w, &h);
                // A change that ends at the expected size is not reported, so the size set by
                // snap_window_size does not come back as a new Resized event. Maximizing is
                // reported whatever the size.
                if (w == kLogicalW * scale_ && h == kLogicalH * scale_ &&
                    e.window.event != SDL_WINDOWEVENT_MAXIMIZED) return;
                break;
            }
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) { present_again_ = true; }
            return;
        default: return;
        }
        out.push_back(ev);
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    // Fixed once the constructor has run; window sizes and the text input rectangle are worked out
    // from it.
    int scale_ = 1;
    uint64_t start_ = 0, freq_ = 1;
    bool present_again_ = false;
};

}  // namespace

// The constructor's std::runtime_error passes through to the caller when the window or its
// renderer cannot be made.
std::unique_ptr<Backend> Make_Sdl_Host(int scale, const std::string& caption) {
    return std::make_unique<SdlHost>(scale, caption);
}

}  // namespace platform
