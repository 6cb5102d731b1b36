/*
 * Keeps the program's table of actions and translates between actions, names, keys and controller
 * buttons. One table, made on first use, holds the actions together with the defaults worked out
 * from them; name lookups and default bindings read it. Set_Actions has to run before they find
 * anything, and it also resets the settings in force. Bindings live in the HostSettings passed in,
 * as lists indexed by action, so finding the action of a key is a search whose position is the
 * answer.
 */
#include "platform/settings/host_settings.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/settings/settings_state.h"

namespace platform {

namespace {

// The program's actions (Set_Actions), in their order, and the settings they come with.  Made
// on first use: the settings in force are made from it before the program starts.
struct Table {
    std::vector<ActionInfo> actions;
    HostSettings defaults;
};
// A static inside the function exists from the first call, even one made while other globals are
// still being set up. Until Set_Actions runs, the list is empty.
Table& table() {
    static Table t;
    return t;
}

bool same_text(const std::string& a, const char* b) {
    size_t n = std::char_traits<char>::length(b);
    if (a.size() != n) return false;
    // The casts are needed because tolower is undefined for negative values, which a plain char
    // can hold for bytes above 127.
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace

// A code made from a scancode carries a marker bit, so it differs from the character code the
// layout gives that key.
const KeyId kGraveKey = SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_GRAVE);

void Set_Actions(std::vector<ActionInfo> actions) {
    // The actions must be stored before the defaults are made, because Default_Keys and
    // Default_Pad read them from this same table.
    Table& t = table();
    t.actions = std::move(actions);
    t.defaults = HostSettings();
    Default_Keys(t.defaults);  // each key looked up by its name, once
    Default_Pad(t.defaults);
    // The table says what every button plays: one that no action has plays nothing, as the
    // settings screen shows it.
    std::array<int, kPadButtonCount> pad_keys{};
    // An empty button name is skipped without a lookup. If two actions name the same button, the
    // later one's code stands.
    for (const ActionInfo& a : t.actions)
        if (std::optional<PadId> b = *a.button ? Button_Named(a.button) : std::nullopt) pad_keys[size_t(*b)] = a.code;
    Set_Pad_Default_Keys(pad_keys);
    Use_Settings(t.defaults, t.defaults, "", "");
}

int Action_Count() { return int(table().actions.size()); }
// An action outside the table throws std::out_of_range.
const ActionInfo& Action_Info(Action a) { return table().actions.at(size_t(a)); }
Action Action_At(int index) { return Action(index); }

std::optional<Action> Action_Named(const std::string& name) {
    for (int i = 0; i < Action_Count(); ++i)
        if (same_text(name, table().actions[size_t(i)].name)) return Action(i);
    return std::nullopt;
}

std::optional<KeyId> Key_Named(const std::string& name) {
    // Tested first because "Grave" is this program's own name for the key; Key_Name turns it back
    // the same way.
    if (same_text(name, "Grave")) return kGraveKey;
    SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    if (key == SDLK_UNKNOWN) return std::nullopt;
    return KeyId(key);
}

std::string Key_Name(KeyId key) {
    if (key == kNoKey) return "";
    if (key == kGraveKey) return "Grave";
    return SDL_GetKeyName(SDL_Keycode(key));
}

bool Key_Reserved(KeyId key) { return key == SDLK_F1 || key == SDLK_F12; }

std::optional<PadId> Button_Named(const std::string& name) {
    for (int b = 0; b < kPadButtonCount; ++b)
        if (same_text(name, Pad_Button_Name(PadButton(b)))) return b;
    return std::nullopt;
}

std::string Button_Name(PadId button) {
    if (button < 0 || button >= kPadButtonCount) return "";
    return Pad_Button_Name(PadButton(button));
}

// A table's default key or button that has no name is none.
void Default_Keys(HostSettings& s) {
    const std::vector<ActionInfo>& actions = table().actions;
    // Leaves exactly one entry for each action and discards earlier bindings, so an action without
    // a default ends up with no key.
    s.keys.assign(actions.size(), kNoKey);
    for (size_t i = 0; i < actions.size(); ++i)
        if (*actions[i].key) s.keys[i] = Key_Named(actions[i].key).value_or(kNoKey);
}

void Default_Pad(HostSettings& s) {
    const std::vector<ActionInfo>& actions = table().actions;
    s.pad.assign(actions.size(), kNoButton);
    for (size_t i = 0; i < actions.size(); ++i)
        if (*actions[i].button) s.pad[i] = Button_Named(actions[i].button).value_or(kNoButton);
}

const HostSettings& Default_Settings() { return table().defaults; }

std::optional<Action> Action_Of_Key(const HostSettings& s, KeyId key) {
    // Unbound actions hold kNoKey in the list, so without this test a search for it would return
    // the first of them.
    if (key == kNoKey) return std::nullopt;
    auto it = std::find(s.keys.begin(), s.keys.end(), key);
    if (it == s.keys.end()) return std::nullopt;
    return Action(it - s.keys.begin());
}

std::optional<Action> Action_Of_Button(const HostSettings& s, PadId button) {
    if (button == kNoButton) return std::nullopt;
    auto it = std::find(s.pad.begin(), s.pad.end(), button);
    if (it == s.pad.end()) return std::nullopt;
    return Action(it - s.pad.begin());
}

bool Bind_Key(HostSettings& s, Action a, KeyId key, Action& taken_by) {
    // The owner is looked up before anything is written, so a refusal leaves the settings as they
    // were. kNoKey has no owner, so clearing a binding succeeds for any number of actions.
    // taken_by is set only on refusal.
    std::optional<Action> owner = Action_Of_Key(s, key);
    if (owner && *owner != a) { taken_by = *owner; return false; }
    s.key(a) = key;
    return true;
}

bool Bind_Button(HostSettings& s, Action a, PadId button, Action& taken_by) {
    // Follows the same rule as Bind_Key, with kNoButton as the value that clears.
    std::optional<Action> owner = Action_Of_Button(s, button);
    if (owner && *owner != a) { taken_by = *owner; return false; }
    s.button(a) = button;
    return true;
}

}  // namespace platform
