// The SDL2 host: a real window of fixed size, shown at an integer scale of the logical
// 353 x 261 picture, or the whole screen with the picture letterboxed at an integer scale
// (Alt+Enter).  Sleeping waits on the event queue so a waiting game uses almost no CPU.
// The window keeps a few keys for itself (Alt+Enter, F12 for a screenshot, the fast-forward
// key) and plays game controllers as the keyboard.
#include <SDL.h>
#include <SDL_image.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <deque>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/forms/events.h"
#include "platform/forms/forms.h"
#include "platform/quiet_stderr.h"
#include "platform/resources.h"
#include "platform/sdl/sdl_controller.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_fast_forward.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_present.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/sdl/sdl_whole_screen.h"
#include "platform/settings/settings_state.h"

namespace platform {

namespace {

constexpr int kLogicalW = kPictureWidth, kLogicalH = kPictureHeight;
constexpr int kTitleBar = 40;  // room above the window for the desktop's title bar
constexpr uint64_t kPadSliceUs = 8000;  // the longest sleep while a controller is plugged in
constexpr uint32_t kPumpEveryMs = 250;  // SDL's pump runs at least this often (needs_pump)

class SdlHost final : public Backend {
public:
    SdlHost(int scale, const std::string& caption, bool fullscreen) : caption_(caption) {
        SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
        // Without a graphics processor the window's own pixels (X11 shared memory) are the
        // cheapest way to show a 353 x 261 picture: a software OpenGL alone maps 60 MB and runs
        // a thread pool.  SDL_FRAMEBUFFER_ACCELERATION and SDL_RENDER_DRIVER in the environment
        // still choose otherwise.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        open_display();
        // The controllers are looked for while the game waits at start-up (SDL announces those
        // plugged in then as it does any other).
        std::weak_ptr<bool> alive = alive_;
        Do_When_Idle([this, alive] {
            if (alive.lock()) open_controllers();
        });
        asked_scale_ = scale;
        scale_ = usable_scale(scale);
        // Hidden until it can draw: SDL makes the window anew if its renderer wants OpenGL.
        window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kLogicalW * scale_,
                                   kLogicalH * scale_, SDL_WINDOW_HIDDEN);
        if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
        set_icon();
        const char* driver = std::getenv("SDL_RENDER_DRIVER");
        if ((driver && *driver) || Display_Has_Gpu(window_)) presenter_ = Make_Renderer_Presenter(window_);
        if (!presenter_) presenter_ = Make_Surface_Presenter(window_);
        if (!presenter_) throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
        SDL_ShowWindow(window_);
        SDL_StopTextInput();  // an active IME would swallow the arrow keys
        start_ = SDL_GetPerformanceCounter();
        freq_ = SDL_GetPerformanceFrequency();
        display_ = Display_Connection(window_);
        if (fullscreen) set_fullscreen(true);
    }
    ~SdlHost() override {
        presenter_.reset();
        if (window_) SDL_DestroyWindow(window_);
    }

    bool headless() const override { return false; }

    uint32_t now() override { return uint32_t((SDL_GetPerformanceCounter() - start_) * 1000 / freq_); }

    void poll(std::vector<InputEvent>& out) override {
        SDL_Event e;
        if (needs_pump()) {
            last_pump_ = SDL_GetTicks();
            signalled_ = false;
            while (SDL_PollEvent(&e)) translate(e, out);
        } else {
            // Nothing came from the display: only what SDL's other threads queued.
            while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) translate(e, out);
        }
        controllers_.repeat(SDL_GetTicks(), out);
        if (note_shown_ && int32_t(SDL_GetTicks() - note_until_) >= 0) {
            SDL_SetWindowTitle(window_, caption_.c_str());
            note_shown_ = false;
        }
        if (present_again_) show_last_frame();
    }

    void sleep_until(uint32_t until) override {
        // One sleep to the moment the tick begins, woken early only by the display's events:
        // on X11 that is one wait on the display's connection with a timeout of nanoseconds.
        // Controllers send no events of their own while SDL waits (SDL reads their devices when
        // it pumps), so with one plugged in the sleep is cut into short slices, and a held
        // direction's next repeat ends it on time.
        bool pads = SDL_NumJoysticks() > 0;
        if (std::optional<uint32_t> repeat = controllers_.next_repeat(); pads && repeat) {
            uint32_t at = now() + uint32_t(std::max<int32_t>(0, int32_t(*repeat - SDL_GetTicks())));
            if (Tick_Diff(at, until) < 0) until = at;
        }
        for (;;) {
            uint64_t elapsed = SDL_GetPerformanceCounter() - start_;
            uint64_t tick = elapsed * 1000 / freq_;
            int32_t left = int32_t(until - uint32_t(tick));
            if (left <= 0) return;
            // Events already taken off the connection (showing a frame waits for the server's
            // answer, and reads what came with it), or sent since: the pump takes them.
            if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
            if (Display_Has_Events(display_)) return;
            uint64_t due = ((tick + uint64_t(left)) * freq_ + 999) / 1000;  // counter at tick `until`
            uint64_t rest_us = (due - elapsed) * 1000000 / freq_ + 1;
            if (pads) rest_us = std::min<uint64_t>(rest_us, kPadSliceUs);
            if (display_.fd >= 0) {
                pollfd display{display_.fd, POLLIN, 0};
                timespec rest{time_t(rest_us / 1000000), long(rest_us % 1000000) * 1000};
                if (ppoll(&display, 1, &rest, nullptr) < 0 && errno == EINTR) {
                    signalled_ = true;  // SDL's pump turns a SIGINT or SIGTERM into a quit
                    return;
                }
                continue;  // events, a slice's end or the tick: the loop looks again
            }
            // Elsewhere SDL's own wait, whose timeout counts whole milliseconds and may run over:
            // it ends a little early, and the rest is slept to the moment the tick begins.
            if (rest_us > 3000) {
                if (SDL_WaitEventTimeout(nullptr, int(rest_us / 1000) - 2)) return;
                continue;
            }
            timespec rest{0, long(rest_us) * 1000};
            nanosleep(&rest, nullptr);
        }
    }

    void present(const Surface& frame) override { present_part(frame, {0, 0, frame.width(), frame.height()}); }
    void present_part(const Surface& frame, const PictureRect& changed) override { presenter_->show(frame, changed); }

    void text_input(bool on, int x, int y, int w, int h) override {
        if (on) {
            PicturePlacement p = placement();
            SDL_Rect r{p.left + x * p.scale, p.top + y * p.scale, w * p.scale, h * p.scale};
            SDL_SetTextInputRect(&r);
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
        typing_ = on;
    }

    void snap_window_size() override {
        if (fullscreen_) return;  // the whole screen is the one size the window may have then
        SDL_RestoreWindow(window_);
        SDL_SetWindowSize(window_, kLogicalW * scale_, kLogicalH * scale_);
    }

    void set_window(int scale, bool fullscreen) override {
        if (scale != asked_scale_) {
            asked_scale_ = scale;
            scale_ = usable_scale(scale);
            if (!fullscreen_) {
                SDL_SetWindowSize(window_, kLogicalW * scale_, kLogicalH * scale_);
                SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
            }
            present_again_ = true;
        }
        if (fullscreen != fullscreen_) set_fullscreen(fullscreen);
    }
    int window_scale() const override { return scale_; }
    bool window_fullscreen() const override { return fullscreen_; }
    bool plug_test_pad() override {
        open_controllers();
        if (!test_pad_.plug()) return false;
        // Opened at once, as a controller there at start is: a press right after is not lost.
        SDL_PumpEvents();
        SDL_Event e;
        std::vector<InputEvent> none;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_CONTROLLERDEVICEADDED, SDL_CONTROLLERDEVICEADDED) > 0)
            controllers_.translate(e, SDL_GetTicks(), none);
        return true;
    }
    void test_pad(PadButton button, bool down) override { test_pad_.set(button, down); }

private:
    // SDL's pump reads the display, the controllers and the input method, and turns a signal
    // into a quit; on an X display it costs half a dozen calls of the system, most of a tick
    // the map idles through.  It runs whenever the display has sent something, a controller is
    // plugged in (SDL reads them only when it pumps), text is typed, a signal came, and at
    // least every 250 ms (a controller plugged in, the screen saver held off, a focus that SDL
    // reports late).
    bool needs_pump() {
        if (!display_.display || signalled_ || SDL_NumJoysticks() > 0 || SDL_IsTextInputActive()) return true;
        if (SDL_TICKS_PASSED(SDL_GetTicks(), last_pump_ + kPumpEveryMs)) return true;
        return Display_Has_Events(display_);
    }

    void open_controllers() {
        if (controllers_open_) return;
        controllers_open_ = true;
        // Without controller support (no device access) the game still runs on the keyboard.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            std::fprintf(stderr, "veldran: game controllers are not available: %s\n", SDL_GetError());
    }

    // Without a session bus to be found, SDL's input-method set-up has libdbus start one
    // (dbus-launch), which where it is installed starts a bus nobody uses and elsewhere fails
    // after a fork and a search of the PATH: tell libdbus there is none.
    static void no_bus_to_start() {
        const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (address && *address) return;
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime && *runtime && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0) return;
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    }

    // SDL falls back to its offscreen or dummy driver where no display can be reached: the game
    // would then run where nobody sees it.  Unless the player chose such a driver himself
    // (SDL_VIDEODRIVER), that is the same as no display at all.
    static void open_display() {
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        no_bus_to_start();
        QuietStderr quiet;  // the Wayland client's own complaint where there is no Wayland
        int failed = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS);
        quiet.finish();
        if (failed != 0)
            throw std::runtime_error(std::string("no display to open the window on (") + SDL_GetError() +
                                     "); set DISPLAY or WAYLAND_DISPLAY, or run --headless");
        std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw std::runtime_error("no display to open the window on (SDL found only its " + driver +
                                     " driver); set DISPLAY or WAYLAND_DISPLAY, or run --headless");
        }
    }

    // The largest scale of 1..4 that fits the desktop's usable area with room for a title bar
    // (what `asked` is, when it fits; 0 asks for the largest).  One line says when the scale
    // asked for does not fit.
    static int usable_scale(int asked) {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return asked > 0 ? asked : 1;
        int best = 1;
        for (int s = 1; s <= 4; ++s)
            if (kLogicalW * s <= usable.w && kLogicalH * s + kTitleBar <= usable.h) best = s;
        if (asked <= 0) return best;
        if (asked <= best) return asked;
        std::fprintf(stderr, "veldran: scale %d (%d x %d) does not fit the desktop's usable %d x %d; scale %d is used\n",
                     asked, kLogicalW * asked, kLogicalH * asked, usable.w, usable.h, best);
        return best;
    }

    // The icon the desktop entry installs, built into the program.
    void set_icon() {
        std::string_view png = Resource_Icon();
        SDL_RWops* rw = png.empty() ? nullptr : SDL_RWFromConstMem(png.data(), int(png.size()));
        SDL_Surface* icon = rw ? IMG_Load_RW(rw, 1) : nullptr;
        if (!icon) return;
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }

    void translate(const SDL_Event& e, std::vector<InputEvent>& out) {
        using T = InputEvent::Type;
        InputEvent ev;
        switch (e.type) {
        case SDL_QUIT: ev.type = T::Quit; break;
        case SDL_KEYDOWN: case SDL_KEYUP:
            if (window_key(e.key)) return;
            ev = Sdl_Key_Event(e.key, typing_);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            if (!Sdl_Pointer_Event(in_picture(e), pointer_, ev)) return;
            break;
        case SDL_TEXTINPUT: ev.type = T::Text; ev.text = e.text.text; break;
        case SDL_TEXTEDITING: ev.type = T::Editing; ev.text = e.edit.text; ev.cursor = e.edit.start; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_RESIZED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
                ev.type = T::Resized;
                present_again_ = true;
                if (fullscreen_) return;  // the desktop sized it; the picture is letterboxed
                int w, h;
                SDL_GetWindowSize(window_, &w, &h);
                if (w == kLogicalW * scale_ && h == kLogicalH * scale_ &&
                    e.window.event != SDL_WINDOWEVENT_MAXIMIZED) return;
                break;
            }
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) { present_again_ = true; }
            return;
        default:
            controllers_.translate(e, SDL_GetTicks(), out);
            return;
        }
        out.push_back(ev);
    }

    // A mouse event with the window's pixels turned into the picture's.
    SDL_Event in_picture(const SDL_Event& e) const {
        PicturePlacement p = placement();
        auto to_picture = [&](Sint32& v, int offset) {
            int d = v - offset;
            v = d >= 0 ? d / p.scale : -((-d + p.scale - 1) / p.scale);  // rounded down
        };
        SDL_Event out = e;
        if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
            to_picture(out.button.x, p.left);
            to_picture(out.button.y, p.top);
        } else if (e.type == SDL_MOUSEMOTION) {
            to_picture(out.motion.x, p.left);
            to_picture(out.motion.y, p.top);
        }
        return out;
    }

    // Alt+Enter and F12 belong to the window, not to the game: neither their press nor their
    // release reaches it (Enter would answer a message box).
    bool window_key(const SDL_KeyboardEvent& k) {
        SDL_Keycode sym = k.keysym.sym;
        if (k.type == SDL_KEYUP) return taken_.erase(sym) > 0;
        bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
        if (enter && (k.keysym.mod & KMOD_ALT)) {
            if (!k.repeat) {
                set_fullscreen(!fullscreen_);
                Note_Fullscreen(fullscreen_);  // the setting follows, and is saved
            }
        } else if (sym == SDLK_F12) {
            if (!k.repeat) screenshot();
        } else {
            return false;
        }
        taken_.insert(sym);
        return true;
    }

    void set_fullscreen(bool on) {
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            std::fprintf(stderr, "veldran: cannot switch the whole screen %s: %s\n", on ? "on" : "off", SDL_GetError());
            return;
        }
        fullscreen_ = on;
        if (on) Cover_Display_Without_Window_Manager(window_);
        if (!on) SDL_SetWindowSize(window_, kLogicalW * scale_, kLogicalH * scale_);
        present_again_ = true;
    }

    // Where the picture sits in the window: at a whole-number scale, centred, with black bars
    // around it on the whole screen.
    PicturePlacement placement() const { return presenter_->placement(); }

    // After a change of size the window shows the last frame again (the game only presents
    // when its picture changes).
    void show_last_frame() {
        present_again_ = false;
        presenter_->show_again(Shown_Picture());
    }

    void screenshot() {
        auto env = [](const std::string& name) {
            const char* v = std::getenv(name.c_str());
            return std::string(v ? v : "");
        };
        auto read = [](const std::string& path) {
            std::ifstream in(path);
            std::ostringstream text;
            text << in.rdbuf();
            return text.str();
        };
        std::string error;
        std::string path = Save_Screenshot(Enlarged(Window_Picture(), placement().scale),
                                           Screenshot_Folders(env, read), error);
        if (path.empty()) {
            std::fprintf(stderr, "veldran: screenshot not saved: %s\n", error.c_str());
            show_note("screenshot not saved");
        } else {
            std::fprintf(stderr, "veldran: screenshot saved: %s\n", path.c_str());
            show_note("screenshot saved: " + path);
        }
    }

    // A short note in the window's caption, then the caption again.
    void show_note(const std::string& note) {
        SDL_SetWindowTitle(window_, (caption_ + " - " + note).c_str());
        note_shown_ = true;
        note_until_ = SDL_GetTicks() + 4000;
    }

    SDL_Window* window_ = nullptr;
    std::unique_ptr<Presenter> presenter_;  // how the picture gets into the window
    int scale_ = 1;                     // the scale in use
    int asked_scale_ = 0;               // the scale the settings ask for (0: the largest that fits)
    bool typing_ = false;               // text input is on: typed characters are not actions
    uint64_t start_ = 0, freq_ = 1;
    bool present_again_ = false;
    DisplayConnection display_;  // the X server's connection (fd -1 on other displays)
    uint32_t last_pump_ = 0;     // SDL ticks of SDL's last pump
    bool signalled_ = false;     // a signal ended a sleep: SDL's pump has a quit to send
    SdlPointer pointer_;  // where the mouse was last seen
    std::string caption_;
    bool fullscreen_ = false;
    std::set<SDL_Keycode> taken_;       // keys whose press the window took; their release too
    bool note_shown_ = false;           // the caption shows a note until note_until_ (SDL ticks)
    uint32_t note_until_ = 0;
    Controllers controllers_;
    bool controllers_open_ = false;  // SDL's controller support is started
    VirtualPad test_pad_;  // plugged in only by a test run's script
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for the idle work it left
};

}  // namespace

std::unique_ptr<Backend> Make_Sdl_Host(int scale, const std::string& caption, bool fullscreen) {
    return With_Fast_Forward(std::make_unique<SdlHost>(scale, caption, fullscreen));
}

}  // namespace platform
