#pragma once
// The player's settings of the host around the game: the window's scale and the whole
// screen, the music and effect volumes, and which keyboard keys and controller buttons play
// the game's actions.  The game's own options and its save file know nothing of them.
//
// An action stands for one key code the game reads (status is Q, 81, whatever key the player
// chose for it); keys and buttons are bound one to one: no key plays two actions.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/forms/pad.h"

namespace platform {

enum class Action { Up, Down, Left, Right, Status, Shop, Automap, Options, Save, Load, Confirm, Cancel,
                    FastForward, Next, Settings };
constexpr int kActionCount = 15;

struct ActionInfo {
    const char* name;       // in the settings file: "automap"
    const char* label;      // on the settings screen: "auto-map"
    int code;               // the key code the game (or the host) reads for it
    bool on_keys;           // bindable to a keyboard key (Tab stays Tab, the settings open with F1)
    const char* key;        // the default key (SDL's key name), "" for none
    const char* button;     // the default controller button (the pad's name), "" for none
};
const ActionInfo& Action_Info(Action a);
Action Action_At(int index);
std::optional<Action> Action_Named(const std::string& name);

// A keyboard key as the player presses it: SDL's key code, or kGraveKey for the key left of 1
// found by its position (the fast-forward key, whatever the layout prints on it).
using KeyId = int32_t;
constexpr KeyId kNoKey = 0;
extern const KeyId kGraveKey;
std::optional<KeyId> Key_Named(const std::string& name);  // SDL's key names, and "Grave"
std::string Key_Name(KeyId key);
// The host's own keys, never a binding: F1 opens the settings, F12 takes a screenshot.
bool Key_Reserved(KeyId key);

// A controller button, by its place among the pad's buttons (platform/forms/pad.h).
using PadId = int;
constexpr PadId kNoButton = -1;
std::optional<PadId> Button_Named(const std::string& name);  // "A", "DPadUp", "RightTrigger", in any case
std::string Button_Name(PadId button);

struct HostSettings {
    int scale = 0;               // 1..4; 0: the largest that fits the desktop
    bool fullscreen = false;
    int music_volume = 100;      // percent
    int effects_volume = 100;    // percent
    std::array<KeyId, kActionCount> keys{};      // by action; kNoKey for the settings
    std::array<PadId, kActionCount> pad{};       // by action; kNoButton for none

    KeyId& key(Action a) { return keys[size_t(a)]; }
    KeyId key(Action a) const { return keys[size_t(a)]; }
    PadId& button(Action a) { return pad[size_t(a)]; }
    PadId button(Action a) const { return pad[size_t(a)]; }
    bool operator==(const HostSettings&) const = default;
};

HostSettings Default_Settings();
void Default_Keys(HostSettings& s);
void Default_Pad(HostSettings& s);

// The action a key or button plays, if any.
std::optional<Action> Action_Of_Key(const HostSettings& s, KeyId key);
std::optional<Action> Action_Of_Button(const HostSettings& s, PadId button);

// Binds `key` to `a` unless another action has it; false and that action otherwise.
// Binding an action to the key it already has changes nothing and succeeds.
bool Bind_Key(HostSettings& s, Action a, KeyId key, Action& taken_by);
bool Bind_Button(HostSettings& s, Action a, PadId button, Action& taken_by);

}  // namespace platform
