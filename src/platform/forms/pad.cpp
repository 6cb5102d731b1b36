/*
 * Turns gamepad buttons, triggers and the stick into key events. Buttons go through a table of
 * bindings that can be changed, while the stick sends arrow keys directly. Both end in
 * PadKeys::press, which counts the inputs holding each key so that the game sees one press and one
 * release. The caller supplies the time in milliseconds and calls repeat for the auto-repeat of
 * held arrows.
 */
#include "platform/forms/pad.h"

#include "platform/forms/forms.h"

namespace platform {

namespace {

// A stick between the two values keeps its state, so a reading that wavers around one threshold
// does not send a run of presses and releases.
constexpr int kStickPress = 16000, kStickRelease = 8000;  // hysteresis, out of 32767
constexpr int kTriggerPress = 12000, kTriggerRelease = 6000;

struct ButtonInfo {
    PadButton button;
    const char* name;
    int key;  // its navigation key
};

// The rows must stand in the order of the enum's values, because the name and navigation key
// lookups index this table by button.
constexpr ButtonInfo kButtons[kPadButtonCount] = {
    {PadButton::A, "A", keys::Enter},  // presses the focused button
    {PadButton::B, "B", keys::Escape},
    {PadButton::X, "X", 0},
    {PadButton::Y, "Y", 0},
    {PadButton::Back, "Back", 0},
    {PadButton::Start, "Start", 0},
    {PadButton::LeftShoulder, "LeftShoulder", 0},
    {PadButton::RightShoulder, "RightShoulder", 0},
    {PadButton::LeftTrigger, "LeftTrigger", keys::Tab},  // the next control
    {PadButton::RightTrigger, "RightTrigger", 0},
    {PadButton::DPadUp, "DPadUp", keys::Up},
    {PadButton::DPadDown, "DPadDown", keys::Down},
    {PadButton::DPadLeft, "DPadLeft", keys::Left},
    {PadButton::DPadRight, "DPadRight", keys::Right},
    {PadButton::Guide, "Guide", 0},
};

bool is_arrow(int key) { return key >= keys::Left && key <= keys::Down; }

std::array<int, kPadButtonCount> navigation_keys() {
    std::array<int, kPadButtonCount> keys{};
    for (const ButtonInfo& info : kButtons) keys[size_t(info.button)] = info.key;
    return keys;
}

std::array<int, kPadButtonCount> g_defaults = navigation_keys();  // the key every button stands for
// Must stay below g_defaults, which it copies during start-up; variables in one source file are
// initialised in the order they are defined.
std::array<int, kPadButtonCount> g_bindings = g_defaults;         // the key every button sends now
bool g_report_every = false;  // buttons that send no key send a key code 0 naming them

}  // namespace

const char* Pad_Button_Name(PadButton b) { return kButtons[size_t(b)].name; }

std::optional<PadButton> Pad_Button_Named(const std::string& name) {
    for (const ButtonInfo& info : kButtons)
        if (name == info.name) return info.button;
    return std::nullopt;
}

int Pad_Navigation_Key(PadButton b) { return kButtons[size_t(b)].key; }
int Pad_Default_Key(PadButton b) { return g_defaults[size_t(b)]; }

// Replaces the current bindings too, so any made with Bind_Pad are lost, and a later reset returns
// to these keys.
void Set_Pad_Default_Keys(const std::array<int, kPadButtonCount>& keys) {
    g_defaults = keys;
    g_bindings = keys;
}

int Pad_Key(PadButton b) { return g_bindings[size_t(b)]; }
void Bind_Pad(PadButton b, int key) { g_bindings[size_t(b)] = key; }
void Reset_Pad_Bindings() { g_bindings = g_defaults; }
void Pad_Report_Every_Button(bool on) { g_report_every = on; }

void PadKeys::button(PadButton b, bool down, uint32_t ms, std::vector<InputEvent>& out) {
    int& pressed = pressed_[size_t(b)];
    bool sent = false;
    if (down) {
        if (pressed) return;  // held already
        // The key is remembered for the release: if the button is bound to another key while held,
        // letting go still releases the key that was pressed.
        pressed = Pad_Key(b);
        if (pressed) sent = press(pressed, true, ms, out, {int(b), false});
    } else if (pressed) {
        sent = press(pressed, false, ms, out, {int(b), false});
        pressed = 0;
    }
    // A button also counts as sending no key when another input already holds its key.
    if (sent || !g_report_every) return;
    InputEvent ev;  // only the button: nothing for the game
    ev.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    ev.pad = int(b);
    out.push_back(ev);
}

void PadKeys::stick(PadStick axis, int value, uint32_t ms, std::vector<InputEvent>& out) {
    int& was = stick_[size_t(axis)];
    int now = was;
    int size = value < 0 ? -value : value;
    // For example, -20000 gives -1, a move back to -12000 keeps it, and 5000 gives 0.
    if (size < kStickRelease) now = 0;
    else if (size > kStickPress) now = value < 0 ? -1 : 1;
    if (now == was) return;
    bool x = axis == PadStick::LeftX;
    auto key_of = [x](int dir) { return x ? (dir < 0 ? keys::Left : keys::Right) : (dir < 0 ? keys::Up : keys::Down); };
    // A jump from one side straight to the other releases the old arrow before pressing the new
    // one.
    if (was) press(key_of(was), false, ms, out, {-1, true});
    if (now) press(key_of(now), true, ms, out, {-1, true});
    was = now;
}

void PadKeys::trigger(PadButton which, int value, uint32_t ms, std::vector<InputEvent>& out) {
    if (which != PadButton::LeftTrigger && which != PadButton::RightTrigger) return;
    bool& held = trigger_[which == PadButton::LeftTrigger ? 0 : 1];
    // A pull to 13000 presses, easing to 9000 still holds, and 6000 or less releases.
    bool down = held ? value > kTriggerRelease : value > kTriggerPress;
    if (down != held) button(which, down, ms, out);
    held = down;
}

InputEvent PadKeys::key_event(int key, bool down, Source from) {
    InputEvent ev;
    ev.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    ev.key = key;
    ev.pad = from.pad;
    ev.stick = from.stick;
    return ev;
}

// False when another input holds the key already (or still), so nothing is sent.
bool PadKeys::press(int key, bool down, uint32_t ms, std::vector<InputEvent>& out, Source from) {
    // With the d-pad and the stick both on Up, the count goes 1, 2, 1, 0, and only the first and
    // last steps send an event. A release at count 0, as can follow release_all, is ignored.
    Held& held = held_[key];
    // Two inputs holding one key (the d-pad and the stick) press it once and release it last;
    // the press, its repeats and its release all name the input that pressed it.
    if (down ? held.count++ > 0 : (held.count == 0 || --held.count > 0)) return false;
    if (down) held.by = from;
    out.push_back(key_event(key, down, held.by));
    if (!is_arrow(key)) return true;
    if (down) {
        // Only the newest arrow repeats. Releasing an older one leaves it repeating, while
        // releasing the newest stops the repeat even if the older is still down.
        repeat_key_ = key;
        repeat_at_ = ms + kRepeatDelay;
    } else if (repeat_key_ == key) {
        repeat_key_ = 0;
    }
    return true;
}

void PadKeys::repeat(uint32_t ms, std::vector<InputEvent>& out) {
    // The signed difference stays right when the millisecond counter wraps: at 0xFFFFFFF0 with a
    // repeat due at 5 it is -21, so not due yet.
    if (!repeat_key_ || int32_t(ms - repeat_at_) < 0) return;
    InputEvent ev = key_event(repeat_key_, true, held_[repeat_key_].by);
    ev.repeat = true;
    out.push_back(ev);
    // Counted from now and not from the due time, so a late call sends one repeat and no burst to
    // catch up.
    repeat_at_ = ms + kRepeatEvery;
}

std::optional<uint32_t> PadKeys::next_repeat() const {
    if (!repeat_key_) return std::nullopt;
    return repeat_at_;
}

// Sends one release for each held key, however many inputs hold it. Clearing the button, stick and
// trigger states as well means their later releases send no second key-up.
void PadKeys::release_all(std::vector<InputEvent>& out) {
    for (auto& [key, held] : held_) {
        if (held.count == 0) continue;
        held.count = 0;
        out.push_back(key_event(key, false, held.by));
    }
    pressed_ = {};
    stick_ = {};
    trigger_ = {};
    repeat_key_ = 0;
}

}  // namespace platform
