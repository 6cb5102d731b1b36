#pragma once
// What the rest of the platform layer needs of a host: a millisecond clock, input
// events, a way to sleep until something is due, and somewhere to show frames.
// Two hosts exist: the SDL2 window and the headless virtual clock.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/surface.h"

namespace platform {

// The logical size of every window picture, in pixels: the hosts show it scaled.
constexpr int kPictureWidth = 353, kPictureHeight = 261;

constexpr int kShiftMask = 1;  // the shift state's bit for the Shift keys

// The host's own key code for fast-forward: the key left of 1 (` on most keyboards, 半角/全角
// on Japanese ones) and a controller's right trigger.  It never reaches the game.
constexpr int kFastForwardKey = 192;

struct InputEvent {
    enum class Type { KeyDown, KeyUp, MouseDown, MouseUp, Wheel, Text, Editing, Quit, Resized, ClickNamed };
    Type type = Type::KeyDown;
    int key = 0;         // key code of the game's key set (37..40 arrows, 13 Enter, 65..90 A..Z, ...)
    int shift = 0;       // keys: the shift state (kShiftMask while a Shift key is held)
    bool repeat = false; // key-downs: sent by a held key's auto-repeat, not by a new press
    int32_t sym = 0;     // keys: the key the player pressed (a KeyId: SDL's key code), 0 if none
    int pad = -1;        // keys sent by a controller: its button (a PadButton), else -1
    bool stick = false;  // keys sent by a controller's left stick (the arrows; pad is -1 then)
    bool touch = false;  // keys sent by the browser page's on-screen buttons (an action each)
    int x = 0, y = 0;    // logical window coordinates for mouse events (the pointer's, for Wheel)
    int button = 1;      // mouse buttons: 1 the left one, 3 the right one
    int wheel = 0;       // Wheel: notches turned, positive away from the player (scrolls up)
    std::string text;    // committed or composing text (UTF-8); ClickNamed: the control's name
    int cursor = 0;      // composition cursor (characters)
};

enum class PadButton;

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool headless() const = 0;
    virtual uint32_t now() = 0;                                   // milliseconds, wraps at 2^32
    virtual void poll(std::vector<InputEvent>& out) = 0;          // pending input, oldest first
    // Sleeps until tick `until` or until input arrives, whichever is first.  The headless host
    // jumps its virtual clock instead.
    virtual void sleep_until(uint32_t until) = 0;
    virtual void present(const Surface& frame) = 0;               // show the window picture
    virtual void text_input(bool on, int x, int y, int w, int h) = 0;
    virtual void snap_window_size() = 0;                           // undo a resize by the user
    // The window's scale (0: the largest that fits the desktop) and the whole screen, as the
    // player's settings ask for them; and what the window has now.
    virtual void set_window(int scale, bool fullscreen) { scale_ = scale; fullscreen_ = fullscreen; }
    virtual int window_scale() const { return scale_; }
    virtual bool window_fullscreen() const { return fullscreen_; }
    // A game controller that the host plugs in itself for a test run (the window: one of SDL's
    // virtual controllers, whose buttons come back through SDL as a real controller's do), and
    // its buttons.  False where the host has none to offer.
    virtual bool plug_test_pad() { return false; }
    virtual void test_pad(PadButton /*button*/, bool /*down*/) {}

private:
    int scale_ = 0;
    bool fullscreen_ = false;
};

Backend& Host();
bool Has_Host();
void Set_Host(std::unique_ptr<Backend> host);

// scale 0: the largest that fits the desktop; fullscreen: start on the whole screen.  Throws
// with a one-line reason when no window can be opened (no display, or only SDL's offscreen
// and dummy drivers).
std::unique_ptr<Backend> Make_Sdl_Host(int scale, const std::string& caption, bool fullscreen = false);
std::unique_ptr<Backend> Make_Headless_Host();

// The headless host's extras: input injected by the scenario runner (and the autoplayer).
class HeadlessHost : public Backend {
public:
    virtual void inject(const InputEvent& e) = 0;
    // A controller button pressed or released now, played through the same controller mapping
    // as a real pad's (platform/forms/pad.h), its held directions repeating on the virtual clock.
    virtual void pad(PadButton b, bool down) = 0;
};
HeadlessHost* Headless();  // null unless the headless host runs

}  // namespace platform
