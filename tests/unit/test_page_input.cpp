// The browser page's input lines: what its text field holds is typed into the game's text box
// as keys would type it; its on-screen buttons play their actions whatever keys the player
// bound; taps and malformed lines.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game_keys.h"
#include "platform/forms/forms.h"
#include "platform/settings/page_input.h"
#include "platform/settings/settings_screen.h"
#include "platform/settings/settings_state.h"

using platform::HostSettings;
using platform::InputEvent;
namespace keys = platform::keys;

namespace {

struct PageInput : ::testing::Test {
    void SetUp() override {
        Install_Game_Actions();  // the game's table of actions, as its programs hand it over
        use(platform::Default_Settings());
    }
    void TearDown() override {
        use(platform::Default_Settings());
        platform::Set_Main_Form(nullptr);
    }
    static void use(const HostSettings& s) { platform::Use_Settings(s, s, "", ""); }
};

// The page's field now holds `wanted`: the game's name box (at most 8 characters), which held
// `before`, gets the events, and holds what the field does.
TEST_F(PageInput, TheFieldsTextIsTypedIntoTheBoxAsKeysWouldType) {
    struct Case {
        const char* what;
        const char* before;
        const char* wanted;
        const char* after;
        size_t events;
    } cases[] = {
        {"a character added", "ジャン", "ジャンヌ", "ジャンヌ", 1},
        {"the last taken away", "ジャンヌ", "ジャン", "ジャン", 3},
        {"all taken away", "ジャンヌ", "", "", 9},
        {"one changed in the middle: back to it, then the rest", "ジャンヌ", "ジョンヌ", "ジョンヌ", 8},
        {"nothing changed", "ユキ", "ユキ", "ユキ", 0},
        {"an input method's whole word in place of a letter", "y", "ゆき", "ゆき", 4},
        {"past the box's length", "あいうえおかき", "あいうえおかきくけ", "あいうえおかきく", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto form = std::make_unique<platform::Form>("Test", 353, 261);
        platform::Set_Main_Form(form.get());
        platform::Control* box = form->Add(platform::Kind::TextBox, nullptr, "name");
        box->Move(8, 32, 105, 22);
        box->MaxLength = 8;
        box->Text = c.before;
        box->Composition = "ゆ";  // the input method composes meanwhile: a Backspace must still reach the box
        box->Set_Focus();
        std::vector<InputEvent> events = platform::Page_Input_Events(std::string("F ") + c.wanted, c.before);
        EXPECT_EQ(events.size(), c.events);
        for (const InputEvent& e : events) platform::Route_Input(e);
        EXPECT_EQ(box->Text, c.after);
    }
}

TEST_F(PageInput, TwoLinesOfTheFieldInARowTypeFromWhatTheFirstLeft) {
    std::vector<InputEvent> events = platform::Page_Input_Events("F ab\nF a", "");
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].type, InputEvent::Type::Text);
    EXPECT_EQ(events[0].text, "ab");
    EXPECT_EQ(events[1].type, InputEvent::Type::Editing);
    EXPECT_EQ(events[2].key, keys::Backspace);
    EXPECT_EQ(events[3].type, InputEvent::Type::KeyUp);
}

// An on-screen button is its action: the code the game reads for it, whatever key the player
// moved the action to, marked as the page's.
TEST_F(PageInput, AButtonPlaysItsActionWhereverThePlayerBoundIt) {
    HostSettings moved = platform::Default_Settings();
    moved.key(actions::Status) = SDLK_f;
    moved.key(actions::Up) = SDLK_w;
    moved.key(actions::Confirm) = SDLK_SPACE;
    struct Case {
        const char* line;
        InputEvent::Type type;
        int key;
        bool repeat;
    } cases[] = {
        {"A status 1", InputEvent::Type::KeyDown, hot_keys::Status, false},
        {"A status 0", InputEvent::Type::KeyUp, hot_keys::Status, false},
        {"A up 1", InputEvent::Type::KeyDown, keys::Up, false},
        {"A up r", InputEvent::Type::KeyDown, keys::Up, true},
        {"A confirm 1", InputEvent::Type::KeyDown, keys::Enter, false},
        {"A cancel 1", InputEvent::Type::KeyDown, keys::Escape, false},
        {"A automap 1", InputEvent::Type::KeyDown, hot_keys::AutoMap, false},
        {"A settings 1", InputEvent::Type::KeyDown, keys::F1, false},
    };
    for (const HostSettings& s : {platform::Default_Settings(), moved}) {
        use(s);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.line);
            std::vector<InputEvent> events = platform::Page_Input_Events(c.line, "");
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0].type, c.type);
            EXPECT_EQ(events[0].key, c.key);
            EXPECT_EQ(events[0].repeat, c.repeat);
            EXPECT_TRUE(events[0].touch);
            EXPECT_EQ(events[0].sym, 0) << "no key of the keyboard";
            EXPECT_EQ(events[0].pad, -1) << "no controller's button";
        }
    }
}

// The field's own keys go through the bindings as the keyboard's do while a box is typed into.
TEST_F(PageInput, TheFieldsKeysGoThroughTheBindings) {
    HostSettings moved = platform::Default_Settings();
    moved.key(actions::Confirm) = SDLK_SPACE;
    use(moved);
    std::vector<InputEvent> events = platform::Page_Input_Events("D 13\nD 32\nU 32\nD 9", "");
    ASSERT_EQ(events.size(), 3u) << "Enter plays nothing once confirm is on Space";
    EXPECT_EQ(events[0].key, keys::Space) << "typing, Space is a blank, not confirm";
    EXPECT_EQ(events[0].sym, SDLK_SPACE);
    EXPECT_EQ(events[1].type, InputEvent::Type::KeyUp);
    EXPECT_EQ(events[2].key, keys::Tab);
}

// A key of the field comes with its shift state, so that Shift+Tab in the name box goes back to
// the control before it, as the keyboard's does; without one, Tab goes on.
TEST_F(PageInput, TheFieldsKeysKeepTheirShift) {
    struct Case {
        const char* lines;
        int shift;
        const char* focused;
    } cases[] = {
        {"D 16\nD 9 1\nU 9 1\nU 16", platform::kShiftMask, "close"},
        {"D 9\nU 9", 0, "check"},
        {"D 9 0\nU 9 0", 0, "check"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        platform::Form form("Test", 353, 261);
        platform::Set_Main_Form(&form);
        platform::Control* box = form.Add(platform::Kind::TextBox, nullptr, "name");
        form.Add(platform::Kind::CheckBox, nullptr, "check");
        form.Add(platform::Kind::Button, nullptr, "close");
        box->Set_Focus();
        std::vector<InputEvent> events = platform::Page_Input_Events(c.lines, "");
        for (const InputEvent& e : events) {
            if (e.key == keys::Tab) {
                EXPECT_EQ(e.shift, c.shift);
            }
            platform::Route_Input(e);
        }
        ASSERT_NE(form.focus, nullptr);
        EXPECT_EQ(form.focus->Name, c.focused);
    }
}

TEST_F(PageInput, ATapIsAClickAtItsPlaceAndTheCompositionKeepsItsCursor) {
    std::vector<InputEvent> events = platform::Page_Input_Events("P 60 43\nE 2 ゆき", "");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, InputEvent::Type::MouseDown);
    EXPECT_EQ(events[1].type, InputEvent::Type::MouseUp);
    EXPECT_EQ(events[1].x, 60);
    EXPECT_EQ(events[1].y, 43);
    EXPECT_EQ(events[1].button, 1);
    EXPECT_EQ(events[2].type, InputEvent::Type::Editing);
    EXPECT_EQ(events[2].cursor, 2);
    EXPECT_EQ(events[2].text, "ゆき");
}

TEST_F(PageInput, LinesThatAreNoneOfTheKindsAreLeftOut) {
    const char* bad[] = {"",         "A",        "A status", "A jump 1", "A status 2", "A up yes",      "P 10",
                         "P 353 10", "P 10 261", "P -1 10",  "P 1x 2",   "E two ゆ",   "E 2",           "D",
                         "D -13",    "D 13x",    "Q 1",      "F",        "Fx",         "D 99999999999", "D 9 x",
                         "D 9 -1",   "U 9 1 1",  "D 9 "};
    for (const char* line : bad) EXPECT_TRUE(platform::Page_Input_Events(line, "").empty()) << line;
    EXPECT_EQ(platform::Page_Input_Events("A jump 1\nA up 1\n\nx", "").size(), 1u) << "the good line among them";
}

// The settings button opens the settings screen as F1 does, and it closes it again.
TEST_F(PageInput, TheSettingsButtonOpensAndClosesTheSettingsScreen) {
    platform::Form form("Form1", 353, 261);
    platform::Set_Main_Form(&form);
    for (bool open : {true, false}) {
        for (const char* line : {"A settings 1", "A settings 0"})
            for (const InputEvent& e : platform::Page_Input_Events(line, "")) platform::Settings_Screen_Input(e);
        EXPECT_EQ(platform::Settings_Screen().open, open);
    }
    platform::Reset_Settings_Screen();
}

}  // namespace
