#include "platform/sdl_controller.h"

#include <cstdio>

#include "platform/forms.h"
#include "platform/key_bindings.h"
#include "platform/settings_state.h"

namespace platform {

namespace {

constexpr int kStickPress = 16000, kStickRelease = 8000;  // hysteresis, out of 32767
constexpr int kTriggerPress = 12000, kTriggerRelease = 6000;

bool is_arrow(int key) { return key >= keys::Left && key <= keys::Down; }

}  // namespace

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
        button(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN, real_ms, out);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) {
            trigger(kLeftTrigger, e.caxis.value, real_ms, out);
        } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
            trigger(kRightTrigger, e.caxis.value, real_ms, out);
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

void Controllers::trigger(PadButton b, int value, uint32_t real_ms, std::vector<InputEvent>& out) {
    bool& was = trigger_down_[b];
    bool down = was ? value > kTriggerRelease : value > kTriggerPress;
    if (down != was) button(b, down, real_ms, out);
    was = down;
}

// A button (or trigger) goes down or up: the key of its binding, remembered until it is
// released, so a binding changed while it is held still releases what it pressed.
void Controllers::button(PadButton b, bool down, uint32_t real_ms, std::vector<InputEvent>& out) {
    int key = 0;
    if (down) {
        if (pressed_.count(b)) return;  // already down
        key = Bound_Button_Code(Settings(), b);
        pressed_[b] = key;
    } else {
        auto it = pressed_.find(b);
        if (it == pressed_.end()) return;
        key = it->second;
        pressed_.erase(it);
    }
    if (key && press(key, down, real_ms, b, out)) return;
    InputEvent ev;  // only the button: nothing for the game
    ev.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    ev.pad = b;
    out.push_back(ev);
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
    if (was) press(key_of(was), false, real_ms, kNoButton, out);
    if (now) press(key_of(now), true, real_ms, kNoButton, out);
    was = now;
}

// False when the key was already held by another input (and so sends nothing now).
bool Controllers::press(int key, bool down, uint32_t real_ms, PadButton b, std::vector<InputEvent>& out) {
    int& count = held_[key];
    // Two inputs holding one key (the d-pad and the stick) press it once and release it last.
    if (down ? count++ > 0 : (count == 0 || --count > 0)) return false;
    InputEvent ev;
    ev.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    ev.key = key;
    ev.pad = b;
    out.push_back(ev);
    if (!is_arrow(key)) return true;
    if (down) {
        repeat_key_ = key;
        repeat_at_ = real_ms + kRepeatDelay;
    } else if (repeat_key_ == key) {
        repeat_key_ = 0;
    }
    return true;
}

void Controllers::repeat(uint32_t real_ms, std::vector<InputEvent>& out) {
    if (!repeat_key_ || int32_t(real_ms - repeat_at_) < 0) return;
    InputEvent ev;
    ev.type = InputEvent::Type::KeyDown;
    ev.key = repeat_key_;
    ev.repeat = true;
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
    pressed_.clear();
    trigger_down_.clear();
    repeat_key_ = 0;
}

}  // namespace platform
