// The browser's host: SDL2 on a canvas of 353 x 261 pixels, which the page scales.  The game's
// single thread is the page's, so a wait must hand it back: sleeping suspends the program
// (ASYNCIFY) until the deadline, or until the page sees input and wakes it.  Keys reach SDL
// while the canvas has the keyboard; a tap on the canvas is SDL's mouse.  While a text box is
// shown, a transparent text field of the page lies over it: it takes the keys and the
// browser's input method (a phone's keyboard comes up when it is tapped), and the page hands
// them over, with the presses of its on-screen buttons (platform/settings/page_input.h).
#include "platform/web/web_host.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/forms/forms.h"
#include "platform/settings/page_input.h"
#include "platform/sdl/sdl_controller.h"
#include "platform/sdl/sdl_fast_forward.h"
#include "platform/sdl/sdl_input.h"

// Suspends the program for `ms` milliseconds, or until the page calls Module.veldranWake()
// because input arrived; the page's own events run meanwhile.
EM_JS(void, veldran_sleep, (int ms), {
    Asyncify.handleSleep(function(wakeUp) {
        var done = false;
        var timer = 0;
        var finish = function() {
            if (done) return;
            done = true;
            clearTimeout(timer);
            Module.veldranWake = null;
            wakeUp();
        };
        timer = setTimeout(finish, ms);
        // After the event that woke it has been handled (by SDL too), not in the middle of it.
        Module.veldranWake = function() { setTimeout(finish, 0); };
    });
})

// The page's input for the game (platform/settings/page_input.h's lines), or null when there is none;
// the caller frees it.
EM_JS(char*, veldran_take_page_input, (), {
    var queue = Module.veldranInput;
    if (!queue || queue.length == 0) return 0;
    var text = queue.join("\n");
    queue.length = 0;
    return allocateUTF8(text);
})

EM_JS(int, veldran_page_input_waiting, (), { return Module.veldranInput && Module.veldranInput.length > 0 ? 1 : 0; })

// Where the page's text field lies: over the shown text box (logical pixels), or nowhere
// (w 0).  `focused`: the box has the game's focus, and holds `text` (at most `max` characters,
// 0 for any); the field then takes the keyboard, or, on a phone, waits for a tap.
EM_JS(void, veldran_text_box, (int focused, int x, int y, int w, int h, const char* text, int max), {
    if (Module.veldranTextBox) Module.veldranTextBox(focused != 0, x, y, w, h, UTF8ToString(text), max);
})

// A controller's button or stick was used: the page hides its on-screen buttons.
EM_JS(void, veldran_pad_used, (), {
    if (Module.veldranInputFrom) Module.veldranInputFrom("pad");
})

EM_JS(void, veldran_toggle_whole_screen, (), {
    if (Module.veldranToggleWholeScreen) Module.veldranToggleWholeScreen();
})

EM_JS(int, veldran_whole_screen, (), { return document.fullscreenElement ? 1 : 0; })

EM_JS(void, veldran_frame_shown, (), {
    if (Module.veldranFrameShown) Module.veldranFrameShown();
})

namespace platform {

namespace {

constexpr int kLogicalW = 353, kLogicalH = 261;
// The longest sleep between two looks at the controllers (the browser has no events for them).
constexpr int kPollSliceMs = 16;

class WebHost final : public Backend {
public:
    WebHost() {
        // Keys go to the game only while the canvas has the keyboard: the page's buttons and
        // text keep theirs.
        SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0)
            throw std::runtime_error(std::string("cannot draw on the page: ") + SDL_GetError());
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            std::fprintf(stderr, "veldran: game controllers are not available: %s\n", SDL_GetError());
        window_ = SDL_CreateWindow("VELDRAN", 0, 0, kLogicalW, kLogicalH, 0);
        if (!window_) throw std::runtime_error(std::string("cannot draw on the page: ") + SDL_GetError());
        // SDL's own text events come from key presses and know nothing of input methods:
        // text comes from the page's text field instead.
        SDL_StopTextInput();
        start_ = emscripten_get_now();
    }
    ~WebHost() override {
        if (window_) SDL_DestroyWindow(window_);
    }

    bool headless() const override { return false; }

    uint32_t now() override { return uint32_t(int64_t(emscripten_get_now() - start_)); }

    void poll(std::vector<InputEvent>& out) override {
        const size_t first = out.size();
        SDL_Event e;
        while (SDL_PollEvent(&e)) translate(e, out);
        follow_sticks(out);
        controllers_.repeat(SDL_GetTicks(), out);
        take_page_input(out);
        tell_page_of_pads(out, first);
    }

    void sleep_until(uint32_t until) override {
        for (;;) {
            int32_t left = int32_t(until - now());
            if (left <= 0) return;
            SDL_PumpEvents();
            if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || veldran_page_input_waiting()) return;
            veldran_sleep(std::min<int32_t>(left, kPollSliceMs));
        }
    }

    void present(const Surface& frame) override {
        SDL_Surface* screen = SDL_GetWindowSurface(window_);
        if (!screen) return;
        // The frame's pixels are 0xRRGGBB words; the canvas's surface takes its bytes in the
        // page's order (red, green, blue, alpha), which SDL converts to.
        const int w = std::min({frame.width(), kLogicalW, screen->w});
        const int h = std::min({frame.height(), kLogicalH, screen->h});
        if (w <= 0 || h <= 0) return;
        if (SDL_MUSTLOCK(screen)) SDL_LockSurface(screen);
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, frame.data(), frame.width() * int(sizeof(uint32_t)),
                          screen->format->format, screen->pixels, screen->pitch);
        if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
        SDL_UpdateWindowSurface(window_);
        follow_text_box();  // a panel that slides moves its box
        veldran_frame_shown();
    }

    void text_input(bool on, int, int, int, int) override {
        // The keys held now are released for SDL: their release goes to the text field, and a
        // key SDL thinks still down would come back as a held key's repeat.
        if (on) SDL_ResetKeyboard();
        follow_text_box();
    }

    void snap_window_size() override {}  // the page, not the player, sizes the canvas

    // The page scales the picture to fit; the whole screen is the page's, as Alt+Enter's.
    void set_window(int, bool fullscreen) override {
        if (fullscreen != window_fullscreen()) veldran_toggle_whole_screen();
    }
    int window_scale() const override { return 0; }
    bool window_fullscreen() const override { return veldran_whole_screen() != 0; }

private:
    void translate(const SDL_Event& e, std::vector<InputEvent>& out) {
        InputEvent ev;
        switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (page_key(e.key)) return;
            ev = Sdl_Key_Event(e.key, false);  // while typing, the keys come from the text field
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            // SDL scales the page's coordinates to the canvas's pixels.
            if (!Sdl_Pointer_Event(e, pointer_, ev)) return;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            sticks_.erase(e.cdevice.which);
            controllers_.translate(e, SDL_GetTicks(), out);
            return;
        default: controllers_.translate(e, SDL_GetTicks(), out); return;
        }
        out.push_back(ev);
    }

    // SDL's joystick driver for the browser reports no axis when a pad opens, and SDL takes the
    // first value an axis then reports for its resting place, without an event: the first push
    // of the stick (and its letting go) would be lost.  The left stick is read as SDL holds it
    // instead, and every change goes to the mapping as SDL's event would (a change that SDL
    // did send arrives twice, which the mapping takes as one).
    void follow_sticks(std::vector<InputEvent>& out) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
            SDL_GameController* pad = SDL_GameControllerFromInstanceID(id);
            if (!pad) continue;  // not opened as a controller
            std::array<Sint16, 2>& last = sticks_[id];
            const SDL_GameControllerAxis axes[2] = {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY};
            for (size_t a = 0; a < 2; ++a) {
                Sint16 value = SDL_GameControllerGetAxis(pad, axes[a]);
                if (value == last[a]) continue;
                last[a] = value;
                SDL_Event motion{};
                motion.type = SDL_CONTROLLERAXISMOTION;
                motion.caxis.which = id;
                motion.caxis.axis = Uint8(axes[a]);
                motion.caxis.value = value;
                controllers_.translate(motion, SDL_GetTicks(), out);
            }
        }
    }

    // Alt+Enter is the page's, as it is the window's on the desktop: the whole screen on and
    // off.  Neither its press nor its release reaches the game (Enter would answer a box).
    bool page_key(const SDL_KeyboardEvent& k) {
        SDL_Keycode sym = k.keysym.sym;
        if (k.type == SDL_KEYUP) return taken_.erase(sym) > 0;
        bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
        if (!enter || !(k.keysym.mod & KMOD_ALT)) return false;
        if (!k.repeat) veldran_toggle_whole_screen();
        taken_.insert(sym);
        return true;
    }

    // The page's text field, its on-screen buttons and its taps, one line each.
    void take_page_input(std::vector<InputEvent>& out) {
        char* lines = veldran_take_page_input();
        if (!lines) return;
        std::string text = lines;
        std::free(lines);
        const Control* box = focused_text_box();
        for (InputEvent& e : Page_Input_Events(text, box ? box->Text : "")) out.push_back(std::move(e));
    }

    // Since the page shows its buttons only to a touch player, a controller's use hides them.
    static void tell_page_of_pads(const std::vector<InputEvent>& out, size_t first) {
        for (size_t i = first; i < out.size(); ++i)
            if (out[i].type == InputEvent::Type::KeyDown && (out[i].pad >= 0 || out[i].stick)) {
                veldran_pad_used();
                return;
            }
    }

    static Control* focused_text_box() {
        Form* form = Main_Form();
        Control* c = form ? form->focus : nullptr;
        return c && c->kind == Kind::TextBox && c->Shown() && Text_Input_On() ? c : nullptr;
    }

    // The box the page's field lies over: the focused one, else the first one shown (a tap on
    // it gives it the focus, from the page).
    static Control* shown_text_box() {
        if (Control* c = focused_text_box()) return c;
        Form* form = Main_Form();
        if (!form) return nullptr;
        for (Control* c : form->Layout_Order())
            if (c->kind == Kind::TextBox && !c->MultiLine && c->Shown() && Enabled_Along_Chain(*c)) return c;
        return nullptr;
    }

    void follow_text_box() {
        const Control* box = shown_text_box();
        const bool focused = box && box == focused_text_box();
        const std::array<int, 5> now = {focused, box ? box->Screen_X() : 0, box ? box->Screen_Y() : 0,
                                        box ? box->Width : 0, box ? box->Height : 0};
        if (now == text_box_) return;
        // The text goes over when the focus comes: from then on the field is where it is typed.
        const bool focus_came = focused && !text_box_[0];
        text_box_ = now;
        veldran_text_box(now[0], now[1], now[2], now[3], now[4], focus_came ? box->Text.c_str() : "",
                         box ? box->MaxLength : 0);
    }

    SDL_Window* window_ = nullptr;
    double start_ = 0;
    SdlPointer pointer_;                 // where the mouse was last seen
    std::set<SDL_Keycode> taken_;        // keys whose press the page took; their release too
    Controllers controllers_;
    std::map<SDL_JoystickID, std::array<Sint16, 2>> sticks_;  // per open pad: its left stick, x and y
    std::array<int, 5> text_box_{};  // what the page was told: focused, x, y, w, h of the box its field lies over
};

}  // namespace

std::unique_ptr<Backend> Make_Web_Host() { return With_Fast_Forward(std::make_unique<WebHost>()); }

}  // namespace platform
