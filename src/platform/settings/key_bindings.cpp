/*
 * Translates between SDL keys, controller buttons and the game's key codes. Two fixed tables
 * convert a key to its own code and back, and the lookups for input put the bindings in the given
 * settings ahead of that code. Nothing is stored here, so a changed binding counts from the next
 * call.
 */
#include "platform/settings/key_bindings.h"

#include <SDL.h>

#include "platform/backend.h"
#include "platform/forms/forms.h"

namespace platform {

int Natural_Code(KeyId key) {
    if (key == kGraveKey) return kFastForwardKey;
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return keys::F1 + (key - SDLK_F1);
    switch (key) {
    case SDLK_LEFT: return keys::Left;
    case SDLK_UP: return keys::Up;
    case SDLK_RIGHT: return keys::Right;
    case SDLK_DOWN: return keys::Down;
    case SDLK_RETURN: case SDLK_KP_ENTER: return keys::Enter;
    case SDLK_ESCAPE: return keys::Escape;
    case SDLK_SPACE: return keys::Space;
    case SDLK_BACKSPACE: return keys::Backspace;
    case SDLK_TAB: return keys::Tab;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return 16;
    case SDLK_LCTRL: case SDLK_RCTRL: return 17;
    default: return 0;
    }
}

// Where two keys share a code, the way back picks one: right Shift gives 16, and 16 gives left
// Shift.
KeyId Key_Of_Code(int code) {
    if (code == kFastForwardKey) return kGraveKey;
    if (code >= 'A' && code <= 'Z') return SDLK_a + (code - 'A');
    if (code >= '0' && code <= '9') return SDLK_0 + (code - '0');
    if (code >= keys::F1 && code < keys::F1 + 12) return SDLK_F1 + (code - keys::F1);
    switch (code) {
    case keys::Left: return SDLK_LEFT;
    case keys::Up: return SDLK_UP;
    case keys::Right: return SDLK_RIGHT;
    case keys::Down: return SDLK_DOWN;
    case keys::Enter: return SDLK_RETURN;
    case keys::Escape: return SDLK_ESCAPE;
    case keys::Space: return SDLK_SPACE;
    case keys::Backspace: return SDLK_BACKSPACE;
    case keys::Tab: return SDLK_TAB;
    case 16: return SDLK_LSHIFT;
    case 17: return SDLK_LCTRL;
    default: return kNoKey;
    }
}

int Bound_Key_Code(const HostSettings& s, KeyId key, bool typing) {
    int natural = Natural_Code(key);
    // SDL sets the scancode bit on keys without a character, such as arrows and F keys; Return,
    // Tab, Escape and Backspace lie below Space. These keep their bindings while typing.
    bool types_a_character = key >= SDLK_SPACE && key != SDLK_DELETE && !(key & SDLK_SCANCODE_MASK);
    if (typing && types_a_character) return natural;
    if (std::optional<Action> a = Action_Of_Key(s, key)) return Action_Info(*a).code;
    for (int i = 0; i < Action_Count(); ++i) {
        const ActionInfo& a = Action_Info(Action_At(i));
        // With status (81) moved from Q to W, W has already returned 81 above, and Q, now unbound,
        // stops here instead of triggering status too.
        if (a.on_keys && a.code == natural) return 0;  // that action has another key now
    }
    return natural;
}

int Bound_Button_Code(const HostSettings& s, PadId button) {
    std::optional<Action> a = Action_Of_Button(s, button);
    return a ? Action_Info(*a).code : 0;
}

}  // namespace platform
