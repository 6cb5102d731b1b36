#include "platform/sdl/sdl_controller.h"

#include <cstdio>

#include "platform/forms/forms.h"
#include "platform/sdl/sdl_fast_forward.h"

namespace platform {

namespace {

constexpr int kStickPress = 16000, kStickRelease = 8000;  // hysteresis, out of 32767
constexpr int kTriggerPress = 12000, kTriggerRelease = 6000;

bool is_arrow(int key) { return key >= keys::Left && key <= keys::Down; }

}  // namespace

int Controller_Button_Key(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return keys::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return keys::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return keys::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return keys::Down;
    case SDL_CONTROLLER_BUTTON_A: return keys::Enter;   // also clicks the focused button
    case SDL_CONTROLLER_BUTTON_B: return keys::Escape;
    case SDL_CONTROLLER_BUTTON_X: return 'Q';            // status screen
    case SDL_CONTROLLER_BUTTON_Y: return 'I';            // item shop
    case SDL_CONTROLLER_BUTTON_BACK: return 'M';         // auto-map
    case SDL_CONTROLLER_BUTTON_START: return 'O';        // options
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 'L'; // load (the game asks first)
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 'S';// save (the game asks first)
    default: return 0;
    }
}

Controllers::~Controllers() {
    for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
}

bool Controllers::translate(const SDL_Event& e, uint32_t real_ms, std::vector<InputEvent>& out) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:  // also sent at start for every controller already there
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            if (open_.count(id)) SDL_GameControllerClose(pad);  // the same one again
            else {
                open_[id] = pad;
                std::fprintf(stderr, "veldran: controller connected: %s\n", SDL_GameControllerName(pad));
            }
        }
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = open_.find(e.cdevice.which); it != open_.end()) {
            SDL_GameControllerClose(it->second);
            open_.erase(it);
            release_all(out);  // a walk must not go on after the pad is gone
        }
        return true;
    case SDL_CONTROLLERBUTTONDOWN: case SDL_CONTROLLERBUTTONUP:
        if (int key = Controller_Button_Key(e.cbutton.button))
            press(key, e.type == SDL_CONTROLLERBUTTONDOWN, real_ms, out);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
            bool down = trigger_down_ ? e.caxis.value > kTriggerRelease : e.caxis.value > kTriggerPress;
            if (down != trigger_down_) press(kFastForwardKey, down, real_ms, out);
            trigger_down_ = down;
        } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
            axis(e.caxis.axis, e.caxis.value, real_ms, out);
        }
        return true;
    case SDL_CONTROLLERDEVICEREMAPPED:
        return true;
    default:
        return false;
    }
}

void Controllers::axis(int stick, int value, uint32_t real_ms, std::vector<InputEvent>& out) {
    int& was = stick_[stick];
    int now = was;
    int size = value < 0 ? -value : value;
    if (size < kStickRelease) now = 0;
    else if (size > kStickPress) now = value < 0 ? -1 : 1;
    if (now == was) return;
    bool x = stick == SDL_CONTROLLER_AXIS_LEFTX;
    auto key_of = [x](int dir) { return x ? (dir < 0 ? keys::Left : keys::Right) : (dir < 0 ? keys::Up : keys::Down); };
    if (was) press(key_of(was), false, real_ms, out);
    if (now) press(key_of(now), true, real_ms, out);
    was = now;
}

void Controllers::press(int key, bool down, uint32_t real_ms, std::vector<InputEvent>& out) {
    int& count = held_[key];
    // Two inputs holding one key (the d-pad and the stick) press it once and release it last.
    if (down ? count++ > 0 : (count == 0 || --count > 0)) return;
    InputEvent ev;
    ev.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    ev.key = key;
    out.push_back(ev);
    if (!is_arrow(key)) return;
    if (down) {
        repeat_key_ = key;
        repeat_at_ = real_ms + kRepeatDelay;
    } else if (repeat_key_ == key) {
        repeat_key_ = 0;
    }
}

void Controllers::repeat(uint32_t real_ms, std::vector<InputEvent>& out) {
    if (!repeat_key_ || int32_t(real_ms - repeat_at_) < 0) return;
    InputEvent ev;
    ev.type = InputEvent::Type::KeyDown;
    ev.key = repeat_key_;
    out.push_back(ev);
    repeat_at_ = real_ms + kRepeatEvery;
}

void Controllers::release_all(std::vector<InputEvent>& out) {
    for (auto& [key, count] : held_) {
        if (count == 0) continue;
        count = 0;
        InputEvent ev;
        ev.type = InputEvent::Type::KeyUp;
        ev.key = key;
        out.push_back(ev);
    }
    stick_.clear();
    trigger_down_ = false;
    repeat_key_ = 0;
}

}  // namespace platform
