#pragma once
// Game controllers through SDL's GameController API: plugging in and out, and their buttons,
// sticks and triggers handed to the shared controller mapping (platform/pad.h), which plays
// them as the keyboard.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/backend.h"
#include "platform/forms/pad.h"

namespace platform {

// The controller button of an SDL button; none for a button the game does not use.
std::optional<PadButton> Pad_Button_Of_Sdl(int sdl_button);
// The game's key code for an SDL controller button; 0 for a button that does nothing.
int Controller_Button_Key(int sdl_button);

class Controllers {
public:
    Controllers() = default;
    Controllers(const Controllers&) = delete;
    Controllers& operator=(const Controllers&) = delete;
    ~Controllers();

    // Turns a controller event (buttons, stick, trigger, plugging in and out) into key events.
    // False for an event that is not a controller's.  `real_ms`: the real clock, for the repeat.
    bool translate(const SDL_Event& e, uint32_t real_ms, std::vector<InputEvent>& out);
    // The repeated presses of a held direction that are due by `real_ms`.
    void repeat(uint32_t real_ms, std::vector<InputEvent>& out) { keys_.repeat(real_ms, out); }
    std::optional<uint32_t> next_repeat() const { return keys_.next_repeat(); }  // on the real clock

    static constexpr uint32_t kRepeatDelay = PadKeys::kRepeatDelay, kRepeatEvery = PadKeys::kRepeatEvery;

private:
    std::map<SDL_JoystickID, SDL_GameController*> open_;  // by instance id
    PadKeys keys_;
};

// A controller for test runs: one of SDL's virtual game controllers.  SDL announces it and
// sends its buttons as it does a real controller's, so they reach the game through Controllers.
class VirtualPad {
public:
    VirtualPad() = default;
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;
    ~VirtualPad();

    bool plug();                       // false (and a line on stderr) when SDL cannot make one
    void set(PadButton b, bool down);  // a trigger is pulled all the way or let go

private:
    SDL_Joystick* stick_ = nullptr;
};

}  // namespace platform
