#pragma once
// From the keys and buttons the player presses to the key codes the game reads, through the
// bindings in force: the key bound to "status" gives 81 (Q), whatever key that is.
#include "platform/settings/host_settings.h"

namespace platform {

// The key code a key has of itself, without bindings (A..Z 65..90, the arrows 37..40, ...);
// 0 for a key the game's key set lacks.
int Natural_Code(KeyId key);
// The key that gives a natural code (the runner and the autoplayer press keys by code).
KeyId Key_Of_Code(int code);

// The code the game gets for a key: its action's code when it is bound; nothing (0) when it
// is the default key of an action now bound to another key; else its natural code.  While the
// player types into a text box (`typing`), a key that types a character keeps its natural
// code: the letters go into the box, not to the actions bound to them.
int Bound_Key_Code(const HostSettings& s, KeyId key, bool typing);
// The code for a controller button: its action's, or 0 for a button without one.
int Bound_Button_Code(const HostSettings& s, PadId button);

}  // namespace platform
