#pragma once
// Game controllers (SDL's GameController API) played as the keyboard: each button sends the
// key the game already reads, pressed while the button is held.  The d-pad and the left stick
// are the arrow keys and repeat while held, as a held key does.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <vector>

#include "platform/backend.h"

namespace platform {

// The game's key code for a controller button; 0 for a button that does nothing.
int Controller_Button_Key(int button);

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
    void repeat(uint32_t real_ms, std::vector<InputEvent>& out);

    static constexpr uint32_t kRepeatDelay = 500, kRepeatEvery = 50;  // ms, like a keyboard's

private:
    void press(int key, bool down, uint32_t real_ms, std::vector<InputEvent>& out);
    void axis(int stick, int value, uint32_t real_ms, std::vector<InputEvent>& out);
    void release_all(std::vector<InputEvent>& out);

    std::map<SDL_JoystickID, SDL_GameController*> open_;  // by instance id
    std::map<int, int> held_;          // key code -> how many buttons and sticks hold it
    std::map<int, int> stick_;         // axis -> -1, 0 or 1
    bool trigger_down_ = false;
    int repeat_key_ = 0;               // the arrow that repeats, 0 for none
    uint32_t repeat_at_ = 0;
};

}  // namespace platform
