#include "platform/sdl/sdl_input.h"

#include "platform/settings/key_bindings.h"
#include "platform/settings/settings_state.h"

namespace platform {

namespace {

// The key a keypad key stands for, kNoKey for none.
KeyId keypad_stand_in(const SDL_Keysym& k) {
    if (k.sym == SDLK_KP_ENTER) return SDLK_RETURN;
    if (k.mod & KMOD_NUM) return kNoKey;  // the digits: they type in a text box, as they are
    switch (k.sym) {
    case SDLK_KP_8: return SDLK_UP;
    case SDLK_KP_2: return SDLK_DOWN;
    case SDLK_KP_4: return SDLK_LEFT;
    case SDLK_KP_6: return SDLK_RIGHT;
    default: return kNoKey;
    }
}

}  // namespace

InputEvent Sdl_Key_Event(const SDL_KeyboardEvent& k, bool typing) {
    InputEvent ev;
    ev.type = k.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    // The key left of 1 by its position, so it is the same key on every layout.
    ev.sym = k.keysym.scancode == SDL_SCANCODE_GRAVE ? kGraveKey : KeyId(k.keysym.sym);
    // The key pressed stays the event's own (the settings bind it by its name); a keypad key
    // that no action has plays as the key it stands for.
    KeyId stand_in = keypad_stand_in(k.keysym);
    bool own_binding = Action_Of_Key(Settings(), ev.sym).has_value();
    ev.key = Bound_Key_Code(Settings(), stand_in != kNoKey && !own_binding ? stand_in : ev.sym, typing);
    ev.shift = (k.keysym.mod & KMOD_SHIFT) ? kShiftMask : 0;
    ev.repeat = k.repeat != 0;
    return ev;
}

bool Sdl_Pointer_Event(const SDL_Event& e, SdlPointer& pointer, InputEvent& ev) {
    using T = InputEvent::Type;
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) return false;
        ev.button = e.button.button == SDL_BUTTON_LEFT ? 1 : 3;
        ev.type = e.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp;
        ev.x = pointer.x = e.button.x;
        ev.y = pointer.y = e.button.y;
        return true;
    case SDL_MOUSEMOTION:
        pointer.x = e.motion.x;
        pointer.y = e.motion.y;
        return false;
    case SDL_MOUSEWHEEL:
        if (e.wheel.y == 0) return false;
        ev.type = T::Wheel;
        ev.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        ev.x = pointer.x;
        ev.y = pointer.y;
        return true;
    default: return false;
    }
}

}  // namespace platform
