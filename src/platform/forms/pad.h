#pragma once
// Game controllers played as the keyboard, one mapping for every host: the real window feeds
// it SDL's controller events, the headless runner its `pad` lines, the autoplayer its pad
// presses.  Each button sends the key it stands for, held while the button is held; the d-pad
// and the left stick are the arrow keys and repeat while held, as a held key does.  Wherever a
// button has the focus the arrows move it and A (Enter) presses it; B is Escape.  Every key event
// names the input that pressed it (InputEvent::pad, InputEvent::stick): the d-pad's and the
// stick's up and down leave a one-line text box, which keeps the keyboard's arrows.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {

enum class PadButton {
    A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, LeftTrigger, RightTrigger,
    DPadUp, DPadDown, DPadLeft, DPadRight, Guide,
};
constexpr int kPadButtonCount = 15;

// The names the runner and the settings use: "A", "LeftShoulder", "DPadUp", ...
const char* Pad_Button_Name(PadButton b);
std::optional<PadButton> Pad_Button_Named(const std::string& name);

// The key a button sends in any window of the toolkit: A is Enter, B Escape, the left trigger
// Tab and the d-pad the arrows; 0 for the other buttons.
int Pad_Navigation_Key(PadButton b);
// The key a button stands for unless bound otherwise: its navigation key, until a program gives
// its own (Set_Pad_Default_Keys, from its table of actions); 0 for none.
int Pad_Default_Key(PadButton b);
void Set_Pad_Default_Keys(const std::array<int, kPadButtonCount>& keys);  // the bindings go back to them too

// The bindings every pad of the run plays by, the window's and the headless host's alike: the
// key a button sends (0: nothing).  A button held while its binding changes still lets go of
// the key it pressed.
int Pad_Key(PadButton b);
void Bind_Pad(PadButton b, int key);
void Reset_Pad_Bindings();  // back to the default keys
// While on, a button that sends no key (unbound, or its key held already by another input)
// still sends an event of key code 0 that names it: the settings screen learns a new button
// from it.  Every event a button sends names it (InputEvent::pad).
void Pad_Report_Every_Button(bool on);

enum class PadStick { LeftX, LeftY };

class PadKeys {
public:
    // A button pressed or released at `ms` (the host's clock): its key's events go to `out`.
    void button(PadButton b, bool down, uint32_t ms, std::vector<InputEvent>& out);
    // A stick axis moved (-32768..32767, negative left or up): it presses and releases arrows.
    void stick(PadStick axis, int value, uint32_t ms, std::vector<InputEvent>& out);
    // A trigger moved (0..32767): past a point it is its button pressed, below another released.
    void trigger(PadButton which, int value, uint32_t ms, std::vector<InputEvent>& out);
    // The repeated presses of a held direction that are due by `ms`, and when the next one is.
    void repeat(uint32_t ms, std::vector<InputEvent>& out);
    std::optional<uint32_t> next_repeat() const;
    // Lets go of everything held (the controller was pulled out).
    void release_all(std::vector<InputEvent>& out);

    static constexpr uint32_t kRepeatDelay = 500, kRepeatEvery = 50;  // ms, like a keyboard's

private:
    // Who sent a key: a button (a PadButton), else the stick.
    struct Source {
        int pad = -1;
        bool stick = false;
    };
    // A key held by one more or one less input; what it sends names the input that pressed it.
    bool press(int key, bool down, uint32_t ms, std::vector<InputEvent>& out, Source from);
    static InputEvent key_event(int key, bool down, Source from);

    struct Held {
        int count = 0;  // how many buttons and sticks hold the key
        Source by;      // the one whose press was sent
    };
    std::array<int, kPadButtonCount> pressed_{};  // per button: the key it holds down, 0 none
    std::map<int, Held> held_;                    // key code -> who holds it
    std::array<int, 2> stick_{};     // per axis: -1, 0 or 1
    std::array<bool, 2> trigger_{};  // left, right: held
    int repeat_key_ = 0;             // the arrow that repeats, 0 for none
    uint32_t repeat_at_ = 0;
};

}  // namespace platform
