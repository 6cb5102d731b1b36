#pragma once
// The player's settings of the host around the game: the window's scale and the whole
// screen, the music and effect volumes, the language, and which keyboard keys and controller
// buttons play the actions.  The game's own options and its save file know nothing of them.
//
// An action stands for one key code a program reads (the game's status screen is Q, 81,
// whatever key the player chose for it); keys and buttons are bound one to one: no key plays
// two actions.  Which actions there are is the program's to say: it hands its table over once
// at start (Set_Actions), and the settings file, the settings screen and the controllers play
// by that table.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/pad.h"

namespace platform {

// An action, by its place in the table of Set_Actions.
enum class Action : int {};

struct ActionInfo {
    const char* name;       // in the settings file: "automap"
    const char* label;      // on the settings screen, in Japanese (translated where it is shown)
    int code;               // the key code the program (or the host) reads for it
    bool on_keys;           // bindable to a keyboard key (Tab stays Tab, the settings open with F1)
    const char* key;        // the default key (SDL's key name), "" for none
    const char* button;     // the default controller button (the pad's name), "" for none
};
// The program's actions, in the order the settings screen and a new settings file list them.
// The settings in force go back to the table's defaults, and so do the controllers' buttons.
void Set_Actions(std::vector<ActionInfo> actions);
int Action_Count();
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
    std::string language = "auto";               // "ja", a catalogue's code ("en"), or "auto": the desktop's
    std::vector<KeyId> keys;                     // by action (Action_Count() of them); kNoKey for none
    std::vector<PadId> pad;                      // by action; kNoButton for none

    // An action outside the lists (settings made before the table came) has no key or button.
    KeyId& key(Action a) { return slot(keys, a, kNoKey); }
    KeyId key(Action a) const { return size_t(a) < keys.size() ? keys[size_t(a)] : kNoKey; }
    PadId& button(Action a) { return slot(pad, a, kNoButton); }
    PadId button(Action a) const { return size_t(a) < pad.size() ? pad[size_t(a)] : kNoButton; }
    bool operator==(const HostSettings&) const = default;

private:
    template <class T>
    static T& slot(std::vector<T>& list, Action a, T none) {
        if (size_t(a) >= list.size()) list.resize(size_t(a) + 1, none);
        return list[size_t(a)];
    }
};

// The settings as they come with the table of actions in force (worked out once for each).
const HostSettings& Default_Settings();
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
