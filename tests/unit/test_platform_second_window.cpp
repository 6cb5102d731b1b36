// A window over the main one (the settings screen is one): while it has the input, keys and
// clicks reach its own controls by the toolkit's focus and hit-testing, each window keeps its
// own focus, the main window's message box is not its own, and its controls are drawn over the
// main window's picture, which shows between them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/forms/events.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"

using platform::Control;
using platform::Form;
using platform::InputEvent;
using platform::Kind;
namespace keys = platform::keys;

namespace {

// Sets up two forms, one registered as the main form and the other handed to the routing and
// drawing calls explicitly. Input given together with a form goes to that form; input given alone
// goes to the main form, or to the message box while one is open. The click handlers of both
// windows write to one string, so its text shows which button answered and in what order. TearDown
// resets the message box and drops the main form before the fixture frees the two forms.
struct TwoWindows : ::testing::Test {
    void SetUp() override {
        main_form = std::make_unique<Form>("Main", 353, 261);
        platform::Set_Main_Form(main_form.get());
        game_button = main_form->Add(Kind::Button, nullptr, "game");
        game_button->Move(10, 10, 80, 25);
        game_button->on_click = [this] { pressed += "game "; };
        over = std::make_unique<Form>("Over", 353, 261);
        panel = over->Add(Kind::Picture, nullptr, "panel");
        panel->BackColor = 0x000040;
        panel->Move(100, 100, 150, 80);
        for (int i = 0; i < 2; ++i) {
            button[i] = over->Add(Kind::Button, panel, "b" + std::to_string(i));
            // The place is relative to the panel at 100, 100, so the first button covers 110 to
            // 169 across and 140 to 159 down in the window, and the second starts at 180.
            button[i]->Move(10 + 70 * i, 40, 60, 20);
            button[i]->on_click = [this, i] { pressed += "b" + std::to_string(i) + " "; };
        }
    }
    void TearDown() override {
        platform::Msg_Reset();
        platform::Set_Main_Form(nullptr);
    }
    // The type stays at the event's default, which these tests rely on to act as a key press.
    static InputEvent key_event(int key) {
        InputEvent e;
        e.key = key;
        return e;
    }
    std::unique_ptr<Form> main_form, over;
    Control *game_button, *panel;
    Control* button[2];
    std::string pressed;
};

TEST_F(TwoWindows, KeysAndClicksReachTheWindowTheyAreRoutedTo) {
    game_button->Set_Focus();
    button[0]->Set_Focus();
    EXPECT_TRUE(game_button->Has_Focus()) << "each window has a focus of its own";
    EXPECT_TRUE(button[0]->Has_Focus());
    // Right moves this window's focus from the first button to the second, so the Enter after it
    // presses b1 and not b0.
    platform::Route_Input(*over, key_event(keys::Right));
    platform::Route_Input(*over, key_event(keys::Enter));
    EXPECT_EQ(pressed, "b1 ");
    EXPECT_TRUE(game_button->Has_Focus()) << "the main window's focus did not move";
    InputEvent click;
    // The panel's offset, the button's offset and 5 more pixels give 115, 145, a point inside the
    // first button.
    click.x = 100 + 10 + 5;
    click.y = 100 + 40 + 5;
    for (InputEvent::Type t : {InputEvent::Type::MouseDown, InputEvent::Type::MouseUp}) {
        click.type = t;
        platform::Route_Input(*over, click);
    }
    EXPECT_EQ(pressed, "b1 b0 ") << "the click hit the control under it in that window";
    EXPECT_TRUE(button[0]->Has_Focus());
    button[1]->Hide();
    EXPECT_TRUE(game_button->Has_Focus()) << "hiding a control of one window leaves the other's focus";
}

TEST_F(TwoWindows, TheMainWindowsMessageBoxIsNotTheOthers) {
    // Msg_Box returns only once it is answered, so the keys have to come from a hook that is set
    // beforehand and runs while the box waits. The check for an open box keeps it from sending
    // keys on any other turn.
    platform::Set_Turn_Hook(
        [this] {
            if (!platform::Msg_Open()) return;
            button[0]->Set_Focus();
            platform::Route_Input(*over, key_event(keys::Enter));  // the window over it still works
            platform::Route_Input(key_event(keys::Enter));         // the main window's key answers the box
        },
        [] { return std::nullopt; });
    int answer = platform::Msg_Box("?");
    // The hook captured the fixture, so it is removed before the fixture goes away.
    platform::Set_Turn_Hook(nullptr, nullptr);
    EXPECT_EQ(answer, platform::Msg_Ok);
    EXPECT_EQ(pressed, "b0 ");
}

TEST_F(TwoWindows, ItsControlsAreDrawnOverThePictureAndNothingElseOfIt) {
    platform::Surface picture(353, 261, 0x123456);
    platform::Draw_Form_Controls(picture, *over);
    EXPECT_EQ(picture.get(5, 5), 0x123456u) << "the window's own picture is not drawn: what lies under shows";
    EXPECT_EQ(picture.get(102, 102), 0x000040u) << "its panel is";
    // The point is 140, 141, one row below the top of the first button.
    EXPECT_NE(picture.get(100 + 10 + 30, 100 + 40 + 1), 0x000040u) << "and the buttons on it";
    over->Visible = false;
    // A new surface is needed here, since the first one already carries the panel.
    platform::Surface untouched(353, 261, 0x123456);
    platform::Draw_Form_Controls(untouched, *over);
    EXPECT_EQ(untouched.get(102, 102), 0x123456u) << "a hidden window draws nothing";
}

}  // namespace
