#include "platform/settings/host_settings.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/backend.h"
#include "platform/forms/forms.h"

namespace platform {

namespace {

const ActionInfo kActions[kActionCount] = {
    {"up", "up", keys::Up, true, "Up", "DPadUp"},
    {"down", "down", keys::Down, true, "Down", "DPadDown"},
    {"left", "left", keys::Left, true, "Left", "DPadLeft"},
    {"right", "right", keys::Right, true, "Right", "DPadRight"},
    {"status", "status", keys::Status, true, "Q", "X"},
    {"shop", "shop", keys::Shop, true, "I", "Y"},
    {"automap", "auto-map", keys::AutoMap, true, "M", "Back"},
    {"options", "options", keys::Options, true, "O", "Start"},
    {"save", "save", keys::Save, true, "S", "RightShoulder"},
    {"load", "load", keys::Load, true, "L", "LeftShoulder"},
    {"confirm", "confirm", keys::Enter, true, "Return", "A"},
    {"cancel", "cancel", keys::Escape, true, "Escape", "B"},
    {"fast_forward", "fast-forward", kFastForwardKey, true, "Grave", "RightTrigger"},
    {"next", "next control", keys::Tab, false, "", "LeftTrigger"},
    {"settings", "settings", keys::F1, false, "", "Guide"},
};

bool same_text(const std::string& a, const char* b) {
    size_t n = std::char_traits<char>::length(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace

const KeyId kGraveKey = SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_GRAVE);

const ActionInfo& Action_Info(Action a) { return kActions[size_t(a)]; }
Action Action_At(int index) { return Action(index); }

std::optional<Action> Action_Named(const std::string& name) {
    for (int i = 0; i < kActionCount; ++i)
        if (same_text(name, kActions[i].name)) return Action(i);
    return std::nullopt;
}

std::optional<KeyId> Key_Named(const std::string& name) {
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

void Default_Keys(HostSettings& s) {
    for (int i = 0; i < kActionCount; ++i) s.keys[size_t(i)] = *kActions[i].key ? *Key_Named(kActions[i].key) : kNoKey;
}

void Default_Pad(HostSettings& s) {
    for (int i = 0; i < kActionCount; ++i)
        s.pad[size_t(i)] = *kActions[i].button ? *Button_Named(kActions[i].button) : kNoButton;
}

HostSettings Default_Settings() {
    HostSettings s;
    Default_Keys(s);
    Default_Pad(s);
    return s;
}

std::optional<Action> Action_Of_Key(const HostSettings& s, KeyId key) {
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
    std::optional<Action> owner = Action_Of_Key(s, key);
    if (owner && *owner != a) { taken_by = *owner; return false; }
    s.key(a) = key;
    return true;
}

bool Bind_Button(HostSettings& s, Action a, PadId button, Action& taken_by) {
    std::optional<Action> owner = Action_Of_Button(s, button);
    if (owner && *owner != a) { taken_by = *owner; return false; }
    s.button(a) = button;
    return true;
}

}  // namespace platform
