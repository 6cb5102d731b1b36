// A controller plugged in, pressed and pulled out through SDL itself: a virtual controller
// goes through the same GameController events a real one sends.
#include <gtest/gtest.h>

#include "platform/forms/forms.h"
#include "platform/sdl/sdl_controller.h"

using platform::Controllers;
using platform::InputEvent;

namespace {

struct SdlPad : ::testing::Test {
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
    }
    void TearDown() override {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // Every event SDL has now, through the controllers, as "D13 U13 ...".
    std::string pump(Controllers& pads) {
        SDL_JoystickUpdate();
        SDL_Event e;
        std::vector<InputEvent> out;
        while (SDL_PollEvent(&e)) pads.translate(e, 0, out);
        std::string text;
        for (const InputEvent& ev : out)
            text += (text.empty() ? "" : " ") + std::string(ev.type == InputEvent::Type::KeyDown ? "D" : "U") +
                    std::to_string(ev.key);
        return text;
    }
    int device = -1;
};

TEST_F(SdlPad, PluggedInPressedAndPulledOut) {
    Controllers pads;
    EXPECT_EQ(pump(pads), "") << "plugging in sends no key";
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(stick, nullptr) << "the controllers opened the pad when it was plugged in";
    ASSERT_TRUE(SDL_IsGameController(device));

    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    EXPECT_EQ(pump(pads), "D13");
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_PRESSED);
    EXPECT_EQ(pump(pads), "U13 D39");

    // Pulled out with the d-pad held: the arrow is let go, so a walk stops.
    SDL_JoystickDetachVirtual(device);
    EXPECT_EQ(pump(pads), "U39");
}

// The stick and the triggers as SDL reports them: the stick pushed past half its travel is an
// arrow, up negative; a trigger pulled is its button (the left one Tab), let go it is released.
TEST_F(SdlPad, TheStickIsTheArrowsAndTheLeftTriggerTab) {
    Controllers pads;
    pump(pads);
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(stick, nullptr);
    // A virtual trigger's axis runs over the whole range; its middle reads as half pulled.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
    pump(pads);
    struct Case {
        int axis;
        int value;
        const char* keys;
    } cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTY, SDL_JOYSTICK_AXIS_MIN, "D38"},  // up
        {SDL_CONTROLLER_AXIS_LEFTY, 4000, "U38"},                   // back near the middle
        {SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MAX, "D39"},  // right
        {SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MIN, "U39 D37"},
        {SDL_CONTROLLER_AXIS_LEFTX, 0, "U37"},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MAX, "D9"},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN, "U9"},
    };
    for (const Case& c : cases) {
        SDL_JoystickSetVirtualAxis(stick, c.axis, Sint16(c.value));
        EXPECT_EQ(pump(pads), c.keys) << "axis " << c.axis << " at " << c.value;
    }
}

}  // namespace
