/*
 * Connects SDL's controller events to the game's key events, and provides a virtual pad that
 * produces such events for test runs. Controllers::translate opens and closes pads as they come
 * and go, and hands buttons, triggers and the left stick to keys_, which appends the resulting key
 * events to out. VirtualPad works from the other end: set changes the state of a virtual joystick,
 * SDL reports the change, and translate sees it like any other. Both directions share the button
 * table in Pad_Button_Of_Sdl.
 */
#include "platform/sdl/sdl_controller.h"

#include <cstdio>

namespace platform {

std::optional<PadButton> Pad_Button_Of_Sdl(int sdl_button) {
    switch (sdl_button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DPadRight;
    case SDL_CONTROLLER_BUTTON_GUIDE: return PadButton::Guide;
    default: return std::nullopt;
    }
}

// Gives the default key of the button; a button missing from the table, such as a stick click,
// gives 0.
int Controller_Button_Key(int sdl_button) {
    std::optional<PadButton> b = Pad_Button_Of_Sdl(sdl_button);
    return b ? Pad_Default_Key(*b) : 0;
}

Controllers::~Controllers() {
    for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
}

// True means that the event was a controller's, not that it made a key: an unmapped button or the
// right stick returns true and adds nothing to out.
bool Controllers::translate(const SDL_Event& e, uint32_t real_ms, std::vector<InputEvent>& out) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:  // also sent at start for every controller already there
        // Here `which` is a device index, good just for opening; on removal it is the instance id.
        // That is why open_ is keyed by the instance id, asked for after opening.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            // SDL counts the opens of a controller, so this close gives back the extra one and
            // leaves the pad in open_ usable.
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
            // keys_ is shared by all open pads, so this release is not limited to the pad that
            // left.
            keys_.release_all(out);  // a walk must not go on after the pad is gone
        }
        return true;
    case SDL_CONTROLLERBUTTONDOWN: case SDL_CONTROLLERBUTTONUP:
        if (std::optional<PadButton> b = Pad_Button_Of_Sdl(e.cbutton.button))
            keys_.button(*b, e.type == SDL_CONTROLLERBUTTONDOWN, real_ms, out);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: keys_.trigger(PadButton::LeftTrigger, e.caxis.value, real_ms, out); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: keys_.trigger(PadButton::RightTrigger, e.caxis.value, real_ms, out); break;
        case SDL_CONTROLLER_AXIS_LEFTX: keys_.stick(PadStick::LeftX, e.caxis.value, real_ms, out); break;
        case SDL_CONTROLLER_AXIS_LEFTY: keys_.stick(PadStick::LeftY, e.caxis.value, real_ms, out); break;
        default: break;
        }
        return true;
    // Claimed as a controller's event, but there is nothing to update: the buttons are looked up
    // afresh at each event.
    case SDL_CONTROLLERDEVICEREMAPPED:
        return true;
    default:
        return false;
    }
}

VirtualPad::~VirtualPad() {
    if (stick_) SDL_JoystickClose(stick_);
}

// Can be called again: a pad already plugged in is kept. Otherwise SDL first attaches a virtual
// device, whose index is then opened; a negative index means that it could not be attached.
bool VirtualPad::plug() {
    if (stick_) return true;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;  // in the order of SDL's controller axes and buttons
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "VELDRAN test pad";
    int device = SDL_JoystickAttachVirtualEx(&desc);
    if (device >= 0) stick_ = SDL_JoystickOpen(device);
    if (!stick_) {
        std::fprintf(stderr, "veldran: cannot plug in a test controller: %s\n", SDL_GetError());
        return false;
    }
    set(PadButton::LeftTrigger, false);  // both triggers at rest
    set(PadButton::RightTrigger, false);
    return true;
}

// Does nothing until plug has succeeded. Triggers are axes to SDL and the rest are buttons, so the
// two take different calls.
void VirtualPad::set(PadButton b, bool down) {
    if (!stick_) return;
    if (b == PadButton::LeftTrigger || b == PadButton::RightTrigger) {
        int axis = b == PadButton::LeftTrigger ? SDL_CONTROLLER_AXIS_TRIGGERLEFT : SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        // The whole axis is the trigger's travel: SDL reads its middle as half pulled.
        SDL_JoystickSetVirtualAxis(stick_, axis, down ? SDL_JOYSTICK_AXIS_MAX : SDL_JOYSTICK_AXIS_MIN);
    } else {
        // Searches the shared table backwards, from PadButton to SDL button, so that no second
        // table has to be kept in step.
        for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button)
            if (Pad_Button_Of_Sdl(button) == b)
                SDL_JoystickSetVirtualButton(stick_, button, down ? SDL_PRESSED : SDL_RELEASED);
    }
    // SDL sends the state it finds at its next look, so a release and a press in one moment
    // would make no event at all: each change becomes its events now.
    SDL_JoystickUpdate();
}

}  // namespace platform
