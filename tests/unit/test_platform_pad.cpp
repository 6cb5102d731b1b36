// The one controller mapping shared by the real window and the headless host: the buttons'
// names and keys, the left trigger as Tab, and a held direction repeating on the virtual clock.
#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/forms/forms.h"
#include "platform/forms/pad.h"
#include "platform/sdl/sdl_controller.h"
#include "platform/sdl/sdl_fast_forward.h"

using platform::InputEvent;
using platform::PadButton;
using platform::PadKeys;
namespace keys = platform::keys;

namespace {

std::string keys_of(const std::vector<InputEvent>& events) {
    std::string text;
    for (const InputEvent& e : events)
        text += (text.empty() ? "" : " ") + std::string(e.type == InputEvent::Type::KeyDown ? (e.repeat ? "R" : "D") : "U") +
                std::to_string(e.key);
    return text;
}

TEST(Pad, EveryButtonHasItsNameAndItsKey) {
    struct Case { const char* name; int key; } cases[] = {
        {"A", keys::Enter}, {"B", keys::Escape}, {"X", 'Q'}, {"Y", 'I'}, {"Back", 'M'}, {"Start", 'O'},
        {"LeftShoulder", 'L'}, {"RightShoulder", 'S'}, {"LeftTrigger", keys::Tab},
        {"RightTrigger", platform::kFastForwardKey}, {"DPadUp", keys::Up}, {"DPadDown", keys::Down},
        {"DPadLeft", keys::Left}, {"DPadRight", keys::Right}, {"Guide", keys::F1},
    };
    ASSERT_EQ(std::size(cases), size_t(platform::kPadButtonCount));
    for (const Case& c : cases) {
        std::optional<PadButton> b = platform::Pad_Button_Named(c.name);
        ASSERT_TRUE(b) << c.name;
        EXPECT_STREQ(platform::Pad_Button_Name(*b), c.name);
        EXPECT_EQ(platform::Pad_Default_Key(*b), c.key) << c.name;
    }
    for (const char* wrong : {"a", "Dpadup", "", "guide", "A "}) EXPECT_FALSE(platform::Pad_Button_Named(wrong)) << wrong;
}

TEST(Pad, ABoundButtonSendsItsNewKeyAndAnUnboundOneNothing) {
    PadKeys pad;
    std::vector<InputEvent> out;
    platform::Bind_Pad(PadButton::X, 'M');
    platform::Bind_Pad(PadButton::Y, 0);
    for (PadButton b : {PadButton::X, PadButton::Y}) {
        pad.button(b, true, 0, out);
        pad.button(b, false, 10, out);
    }
    EXPECT_EQ(keys_of(out), "D77 U77");
    // Rebound while held: the release lets go of the key the press held.
    pad.button(PadButton::X, true, 20, out);
    platform::Bind_Pad(PadButton::X, 'Q');
    pad.button(PadButton::X, false, 30, out);
    pad.button(PadButton::X, true, 40, out);
    platform::Reset_Pad_Bindings();
    pad.button(PadButton::X, false, 50, out);
    EXPECT_EQ(keys_of(out), "D77 U77 D77 U77 D81 U81");
    EXPECT_EQ(platform::Pad_Key(PadButton::X), 'Q') << "the default again";
}

// The d-pad and the stick holding one arrow press it once and let it go last; the press, its
// repeats and its release all name the input that pressed it, whichever lets go last.
TEST(Pad, AnArrowHeldByTheDpadAndTheStickNamesWhoPressedIt) {
    PadKeys pad;
    std::vector<InputEvent> out;
    auto who = [](const InputEvent& e) {
        return e.stick ? std::string("stick") : e.pad >= 0 ? platform::Pad_Button_Name(PadButton(e.pad)) : "-";
    };
    auto story = [&] {
        std::string text;
        for (const InputEvent& e : out) text += (text.empty() ? "" : " ") + keys_of({e}) + ":" + who(e);
        out.clear();
        return text;
    };
    pad.button(PadButton::DPadDown, true, 0, out);
    pad.stick(platform::PadStick::LeftY, 30000, 10, out);
    pad.repeat(PadKeys::kRepeatDelay, out);
    pad.button(PadButton::DPadDown, false, 600, out);
    pad.stick(platform::PadStick::LeftY, 0, 700, out);
    EXPECT_EQ(story(), "D40:DPadDown R40:DPadDown U40:DPadDown");
    pad.stick(platform::PadStick::LeftX, -30000, 800, out);
    pad.button(PadButton::DPadLeft, true, 810, out);
    pad.stick(platform::PadStick::LeftX, 0, 820, out);
    pad.repeat(810 + PadKeys::kRepeatDelay, out);
    std::vector<InputEvent> unplugged;
    pad.release_all(unplugged);
    out.insert(out.end(), unplugged.begin(), unplugged.end());
    EXPECT_EQ(story(), "D37:stick R37:stick U37:stick")
        << "the stick pressed it; the d-pad held it on until the pad went";
}

TEST(Pad, TheLeftTriggerIsTabWithTheTriggersHysteresis) {
    platform::Controllers pads;
    std::vector<InputEvent> out;
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERLEFT;
    for (int value : {5000, 20000, 9000, 32000, 3000, 13000}) {  // rest, pressed, held, held, let go, pressed
        e.caxis.value = int16_t(value);
        pads.translate(e, 0, out);
    }
    EXPECT_EQ(keys_of(out), "D9 U9 D9");
}

TEST(Pad, HeadlessAHeldDirectionRepeatsOnTheVirtualClock) {
    platform::Set_Host(platform::Make_Headless_Host());
    platform::HeadlessHost* host = platform::Headless();
    uint32_t start = platform::Tick();
    host->pad(PadButton::DPadDown, true);
    std::vector<InputEvent> got;
    host->poll(got);
    host->sleep_until(start + 2000);  // the clock stops at the first repeat, not at 2000
    EXPECT_EQ(platform::Tick(), start + PadKeys::kRepeatDelay);
    host->poll(got);
    host->sleep_until(start + 2000);
    EXPECT_EQ(platform::Tick(), start + PadKeys::kRepeatDelay + PadKeys::kRepeatEvery);
    host->poll(got);
    host->pad(PadButton::DPadDown, false);
    host->pad(PadButton::RightTrigger, true);  // fast-forward has no meaning on a virtual clock
    host->pad(PadButton::A, true);
    host->poll(got);
    host->sleep_until(start + 2000);
    EXPECT_EQ(platform::Tick(), start + 2000) << "nothing repeats once the direction is let go";
    host->poll(got);
    EXPECT_EQ(keys_of(got), "D40 R40 R40 U40 D13");
    platform::Set_Host(platform::Make_Headless_Host());
}

}  // namespace
