// Game controllers play as the keyboard: each button is a key the game already reads, held
// while the button is held; the d-pad and the stick repeat like a held arrow key.
#include <gtest/gtest.h>

#include "platform/forms/forms.h"
#include "platform/sdl/sdl_controller.h"
#include "platform/sdl/sdl_fast_forward.h"
#include "shell/form1.h"
#include "shell/modules.h"

using platform::Controllers;
using platform::InputEvent;
namespace keys = platform::keys;

namespace {

// The event starts zeroed, so every field not set here, the controller's id included, is the same
// for each event.
SDL_Event button(SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = uint8_t(b);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// The value is stored in 16 signed bits, so it must stay within -32768 to 32767.
SDL_Event axis(SDL_GameControllerAxis a, int value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = uint8_t(a);
    e.caxis.value = int16_t(value);
    return e;
}

// "D38" for a press of key 38, "U38" for its release.
std::string keys_of(const std::vector<InputEvent>& events) {
    // Events are joined by single spaces in the order they were sent, so one string comparison
    // checks the keys, their order and their number together.
    std::string text;
    for (const InputEvent& e : events)
        text += (text.empty() ? "" : " ") + std::string(e.type == InputEvent::Type::KeyDown ? "D" : "U") +
                std::to_string(e.key);
    return text;
}

TEST(Controller, EachButtonIsAKeyOfTheGame) {
    // Key 0 marks a button without a key. Its events are still accepted, as translate returns
    // true, but nothing is sent to the game.
    struct Case { SDL_GameControllerButton b; int key; } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, keys::Left}, {SDL_CONTROLLER_BUTTON_DPAD_UP, keys::Up},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, keys::Right}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, keys::Down},
        {SDL_CONTROLLER_BUTTON_A, keys::Enter}, {SDL_CONTROLLER_BUTTON_B, keys::Escape},
        {SDL_CONTROLLER_BUTTON_X, 'Q'}, {SDL_CONTROLLER_BUTTON_Y, 'I'},
        {SDL_CONTROLLER_BUTTON_BACK, 'M'}, {SDL_CONTROLLER_BUTTON_START, 'O'},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 'L'}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 'S'},
        {SDL_CONTROLLER_BUTTON_GUIDE, keys::F1}, {SDL_CONTROLLER_BUTTON_LEFTSTICK, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.b));
        EXPECT_EQ(platform::Controller_Button_Key(c.b), c.key);
        // A new set of controllers for each case keeps a held button from reaching into the next
        // one.
        Controllers pads;
        std::vector<InputEvent> out;
        EXPECT_TRUE(pads.translate(button(c.b, true), 0, out));
        EXPECT_TRUE(pads.translate(button(c.b, false), 10, out));
        std::string k = std::to_string(c.key);
        EXPECT_EQ(keys_of(out), c.key ? "D" + k + " U" + k : "");
    }
}

// A repeat is a further press without a release between. The press at 1000 sends the first D40,
// the call at the end of the delay the second, and the call kRepeatEvery later the third. The call
// only 10 ticks after the second adds nothing, which needs kRepeatEvery to be more than 10. After
// the release even a much later call sends nothing.
TEST(Controller, AHeldDirectionRepeatsLikeAHeldKeyUntilReleased) {
    Controllers pads;
    std::vector<InputEvent> out;
    pads.translate(button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true), 1000, out);
    pads.repeat(1000 + Controllers::kRepeatDelay - 1, out);
    EXPECT_EQ(keys_of(out), "D40") << "no repeat before the delay";
    pads.repeat(1000 + Controllers::kRepeatDelay, out);
    pads.repeat(1000 + Controllers::kRepeatDelay + 10, out);
    pads.repeat(1000 + Controllers::kRepeatDelay + Controllers::kRepeatEvery, out);
    EXPECT_EQ(keys_of(out), "D40 D40 D40");
    pads.translate(button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false), 2000, out);
    pads.repeat(5000, out);
    EXPECT_EQ(keys_of(out), "D40 D40 D40 U40");
    EXPECT_FALSE(pads.translate(SDL_Event{}, 0, out)) << "not a controller's event";
}

// A direction is let go at a lower value than it takes to press it, so a stick trembling near the
// limit does not send a row of presses: -20000 presses left and -12000 still holds it. A jump to
// the other side releases the old arrow before it presses the new one, giving U37 and then D39, so
// the two are never held together. The trigger likewise sends one press for 30000 and 20000 and
// its release at 0.
TEST(Controller, TheStickIsTheArrowsAndTheRightTriggerIsFastForward) {
    Controllers pads;
    std::vector<InputEvent> out;
    const int ff = platform::kFastForwardKey;
    pads.translate(axis(SDL_CONTROLLER_AXIS_LEFTX, 3000), 0, out);     // resting: nothing
    pads.translate(axis(SDL_CONTROLLER_AXIS_LEFTX, -20000), 0, out);   // left
    pads.translate(axis(SDL_CONTROLLER_AXIS_LEFTX, -12000), 0, out);   // still left (hysteresis)
    pads.translate(axis(SDL_CONTROLLER_AXIS_LEFTX, 20000), 0, out);    // straight to right
    pads.translate(axis(SDL_CONTROLLER_AXIS_LEFTX, 0), 0, out);        // back to rest
    pads.translate(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000), 0, out);
    pads.translate(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000), 0, out);
    pads.translate(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0), 0, out);
    std::string f = std::to_string(ff);
    EXPECT_EQ(keys_of(out), "D37 U37 D39 U39 D" + f + " U" + f);
}

// Two sources can hold the same key. The second adds no press of its own, and the release is sent
// only when the last one lets go, so the game sees a single press and a single release.
TEST(Controller, TheDpadAndTheStickHoldingOneArrowReleaseItOnce) {
    Controllers pads;
    std::vector<InputEvent> out;
    pads.translate(button(SDL_CONTROLLER_BUTTON_DPAD_UP, true), 0, out);
    pads.translate(axis(SDL_CONTROLLER_AXIS_LEFTY, -30000), 0, out);
    pads.translate(button(SDL_CONTROLLER_BUTTON_DPAD_UP, false), 0, out);
    EXPECT_EQ(keys_of(out), "D38") << "the stick still holds it";
    pads.translate(axis(SDL_CONTROLLER_AXIS_LEFTY, 0), 0, out);
    EXPECT_EQ(keys_of(out), "D38 U38");
    pads.translate(button(SDL_CONTROLLER_BUTTON_B, false), 0, out);
    EXPECT_EQ(keys_of(out), "D38 U38") << "a release without a press sends nothing";
}

TEST(Controller, APressesTheFocusedButtonOnce) {
    // This test has no fixture, so it builds the forms itself before it uses the window and its
    // button.
    Reset_All();
    Build_Form1();
    int clicks = 0;
    Message->Show();
    platform::Control* choice = Command2[0];
    choice->Show();
    // The counter takes the place of the button's own click handler, so no choice is made in the
    // game.
    choice->on_click = [&clicks] { ++clicks; };
    choice->Set_Focus();
    Controllers pads;
    std::vector<InputEvent> out;
    pads.translate(button(SDL_CONTROLLER_BUTTON_A, true), 0, out);
    pads.translate(button(SDL_CONTROLLER_BUTTON_A, false), 100, out);
    // The press and the release are both routed, as in play; a click on each of them would count
    // 2.
    for (const InputEvent& e : out) platform::Route_Input(e);
    EXPECT_EQ(clicks, 1) << "A is Enter, and Enter on a focused button clicks it once";
}

}  // namespace
