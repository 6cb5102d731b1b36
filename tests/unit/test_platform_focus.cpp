// Focus that moves in the forms layer: Tab through the window's controls, the arrows among a
// row of buttons and within a group of option buttons, Enter, Space and Escape, the focus
// mark, and list boxes that scroll by keys, wheel and scroll bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/forms/events.h"
#include "platform/forms/focus.h"
#include "platform/forms/forms.h"
#include "platform/forms/list_box.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/pad.h"
#include "platform/language.h"
#include "platform/text.h"
#include "persist_fixture.h"

using platform::Control;
using platform::Form;
using platform::InputEvent;
using platform::Kind;
namespace keys = platform::keys;

namespace {

InputEvent key_event(int key, int shift = 0, bool repeat = false) {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = key;
    e.shift = shift;
    e.repeat = repeat;
    return e;
}

void key(int k, int shift = 0) { platform::Route_Input(key_event(k, shift)); }

// A window like the game's panels: a name box, a check box, three option buttons, a row of
// four buttons and a close button, on a panel; what reaches the window's own handler is kept.
struct Panel : ::testing::Test {
    void SetUp() override {
        form = std::make_unique<Form>("Test", 353, 261);
        platform::Set_Main_Form(form.get());
        panel = add(Kind::Picture, nullptr, "panel", 0, 0, 353, 261);
        name = add(Kind::TextBox, panel, "name", 8, 8, 100, 20);
        tick = add(Kind::CheckBox, panel, "tick", 8, 32, 100, 17);
        for (int i = 0; i < 3; ++i) option[i] = add(Kind::OptionButton, panel, "option" + std::to_string(i), 8, 56 + 20 * i, 60, 17);
        for (int i = 0; i < 4; ++i) {
            row[i] = add(Kind::Button, panel, "row" + std::to_string(i), 8 + 80 * i, 140, 73, 25);
            row[i]->Caption = "button" + std::to_string(i);
            row[i]->on_click = [this, i] { clicked += std::to_string(i); };
        }
        close = add(Kind::Button, panel, "close", 300, 8, 25, 73);
        close->Caption = "閉じる";
        close->on_click = [this] { clicked += "close"; };
        form->on_key_down = [this](int k, int) { window_keys += std::to_string(k) + " "; };
    }
    void TearDown() override { platform::Set_Main_Form(nullptr); }

    Control* add(Kind kind, Control* parent, const std::string& n, int l, int t, int w, int h) {
        Control* c = form->Add(kind, parent, n);
        c->Move(l, t, w, h);
        return c;
    }
    std::string focused() const { return form->focus ? form->focus->Name : "-"; }
    // The names Tab (or Shift+Tab) stops at, `n` presses from the current focus.
    std::string tabs(int n, bool backwards = false) {
        std::string seen;
        for (int i = 0; i < n; ++i) {
            key(keys::Tab, backwards ? platform::kShiftMask : 0);
            seen += (seen.empty() ? "" : " ") + focused();
        }
        return seen;
    }

    std::unique_ptr<Form> form;
    Control *panel, *name, *tick, *close;
    Control* option[3];
    Control* row[4];
    std::string clicked, window_keys;
};

TEST_F(Panel, TabGoesThroughTheControlsInLayoutOrderAndWraps) {
    option[1]->Value = 1;  // a group of option buttons is one stop, at its selected button
    name->Set_Focus();
    EXPECT_EQ(tabs(8), "tick option1 row0 row1 row2 row3 close name");
    EXPECT_EQ(tabs(3, true), "close row3 row2");
}

TEST_F(Panel, TabSkipsWhatCannotTakeTheFocus) {
    struct Case {
        const char* what;
        void (*spoil)(Panel&);
        const char* stops;
    } cases[] = {
        {"a hidden button", [](Panel& p) { p.row[1]->Hide(); }, "tick option0 row0 row2 row3 close name"},
        {"a disabled button", [](Panel& p) { p.row[2]->Enabled = false; }, "tick option0 row0 row1 row3 close name"},
        {"a button with nothing to do", [](Panel& p) { p.row[0]->TabStop = false; },
         "tick option0 row1 row2 row3 close name"},
        {"no tab stop", [](Panel& p) { p.tick->TabStop = false; }, "option0 row0 row1 row2 row3 close name"},
        {"a button in a disabled frame",
         [](Panel& p) {
             Control* frame = p.add(Kind::Picture, p.panel, "frame", 0, 200, 300, 40);
             p.add(Kind::Button, frame, "framed", 4, 4, 60, 20)->Caption = "framed";
             frame->Enabled = false;
         },
         "tick option0 row0 row1 row2 row3 close name"},
    };
    for (const Case& c : cases) {
        SetUp();
        c.spoil(*this);
        name->Set_Focus();
        std::string stops = c.stops;
        int count = int(std::count(stops.begin(), stops.end(), ' ')) + 1;
        EXPECT_EQ(tabs(count), stops) << c.what;
    }
}

TEST_F(Panel, TabInsideAFocusedPictureOnlyReachesItsOwnControls) {
    Control* other = add(Kind::Picture, nullptr, "other", 0, 200, 100, 50);
    Control* inner = add(Kind::Button, other, "inner", 4, 4, 60, 20);
    other->TakesKeys = true;
    other->on_key_down = [this](int k, int) { window_keys += "other:" + std::to_string(k) + " "; };
    other->Set_Focus();
    key(keys::Tab);
    EXPECT_EQ(focused(), "inner");
    inner->Hide();
    other->Set_Focus();
    key(keys::Tab);
    EXPECT_EQ(focused(), "other") << "nothing inside to go to: the picture keeps the focus";
    EXPECT_EQ(window_keys, "other:9 ") << "and gets the key as its own";
}

TEST_F(Panel, TabWithNothingToFocusIsTheWindowsKey) {
    panel->Hide();
    key(keys::Tab);
    EXPECT_EQ(focused(), "-");
    EXPECT_EQ(window_keys, "9 ");
}

TEST_F(Panel, ArrowsGoAlongARowOfButtonsAndWrap) {
    struct Case {
        int from;
        int arrow;
        const char* to;
    } cases[] = {
        {0, keys::Right, "row1"},
        {3, keys::Right, "row0"},
        {0, keys::Left, "row3"},
        {2, keys::Left, "row1"},
        // Up and Down go along the column: the check box stands above row1, and the name box
        // above it, where Down wraps to ...
        {1, keys::Up, "tick"},
        {1, keys::Down, "name"},
        // ... while row2 stands alone in its column, so they follow the tab order.
        {2, keys::Down, "row3"},
        {2, keys::Up, "row1"},
    };
    for (const Case& c : cases) {
        row[c.from]->Set_Focus();
        key(c.arrow);
        EXPECT_EQ(focused(), c.to) << "from row" << c.from << " by key " << c.arrow;
    }
    // Every control in the column counts: a group of option buttons at its stop, a text box.
    tick->Set_Focus();
    key(keys::Down);
    EXPECT_EQ(focused(), "option0") << "Down from the check box stops at the options below it";
    tick->Set_Focus();
    key(keys::Up);
    EXPECT_EQ(focused(), "name") << "Up from the check box reaches the name box above it";
    row[2]->TabStop = false;  // a button with nothing to do (the battle menu's "------")
    row[1]->Set_Focus();
    key(keys::Right);
    EXPECT_EQ(focused(), "row3") << "a button that is no tab stop is passed over";
    EXPECT_EQ(window_keys, "") << "an arrow on a focused button moves the focus and nothing else";
}

TEST_F(Panel, ArrowsInAGroupOfOptionButtonsSelectAsTheyMove) {
    option[0]->Value = 1;
    option[0]->Set_Focus();
    key(keys::Down);
    EXPECT_EQ(focused(), "option1");
    EXPECT_EQ(option[1]->Value, 1);
    EXPECT_EQ(option[0]->Value, 0);
    key(keys::Up);
    key(keys::Up);
    EXPECT_EQ(focused(), "option2") << "wraps";
    EXPECT_EQ(option[2]->Value, 1);
    key(keys::Tab);
    EXPECT_EQ(focused(), "row0") << "Tab leaves the group";
    EXPECT_EQ(option[2]->Value, 1) << "and selects nothing";
}

TEST_F(Panel, ATextBoxKeepsItsArrowsAndNoFocusLeavesThemToTheGame) {
    std::string box_keys;
    name->on_key_down = [&box_keys](int k, int) { box_keys += std::to_string(k) + " "; };
    name->Set_Focus();
    key(keys::Down);
    key(keys::Right);
    EXPECT_EQ(focused(), "name");
    EXPECT_EQ(box_keys, "40 39 ");
    form->focus = nullptr;
    key(keys::Left);
    EXPECT_EQ(window_keys, "37 ") << "walking, menus and cursors keep their arrows";
}

TEST_F(Panel, AControllersDpadLeavesAOneLineTextBoxUpAndDown) {
    auto dpad = [](int k, platform::PadButton b) {
        InputEvent e = key_event(k);
        e.pad = int(b);
        platform::Route_Input(e);
    };
    using platform::PadButton;
    struct Case {
        int key;
        PadButton button;
        const char* to;
    } cases[] = {
        {keys::Down, PadButton::DPadDown, "tick"},
        {keys::Up, PadButton::DPadUp, "close"},  // back round to the last control
        {keys::Right, PadButton::DPadRight, "name"},
        {keys::Left, PadButton::DPadLeft, "name"},
        {keys::Down, PadButton::LeftShoulder, "name"},  // a button bound to the arrow is no d-pad
    };
    for (const Case& c : cases) {
        name->Set_Focus();
        dpad(c.key, c.button);
        EXPECT_EQ(focused(), c.to) << "key " << c.key << " from pad button " << int(c.button);
    }
    name->MultiLine = true;  // a text of many lines keeps its arrows from every input
    name->Set_Focus();
    dpad(keys::Down, PadButton::DPadDown);
    EXPECT_EQ(focused(), "name");
}

TEST_F(Panel, ThePagesOnScreenDpadLeavesAOneLineTextBoxAsTheControllersDoes) {
    auto touch = [](int k) {
        InputEvent e = key_event(k);
        e.touch = true;
        platform::Route_Input(e);
    };
    name->Set_Focus();
    touch(keys::Down);
    EXPECT_EQ(focused(), "tick");
    name->Set_Focus();
    touch(keys::Up);
    EXPECT_EQ(focused(), "close");
    name->Set_Focus();
    touch(keys::Right);
    EXPECT_EQ(focused(), "name") << "left and right stay in the box";
}

TEST_F(Panel, TheLeftStickLeavesAOneLineTextBoxAsTheDpadDoes) {
    using platform::PadStick;
    platform::PadKeys pad;
    auto move = [&pad](PadStick axis, int value, uint32_t ms) {
        std::vector<InputEvent> out;
        pad.stick(axis, value, ms, out);
        for (const InputEvent& e : out) platform::Route_Input(e);
    };
    struct Case {
        PadStick axis;
        int value;
        const char* to;
    } cases[] = {
        {PadStick::LeftY, 32767, "tick"},                                      // down
        {PadStick::LeftY, -32768, "close"},                                    // up, back round to the last control
        {PadStick::LeftX, 32767, "name"},                                      // sideways the box keeps its arrows
        {PadStick::LeftX, -32768, "name"},  {PadStick::LeftY, 12000, "name"},  // not pushed far enough to press
    };
    for (const Case& c : cases) {
        name->Set_Focus();
        move(c.axis, c.value, 0);
        EXPECT_EQ(focused(), c.to) << "axis " << int(c.axis) << " at " << c.value;
        move(c.axis, 0, 10);
    }
    // Held down, it repeats as a held key does and goes on from the control it reached.
    name->Set_Focus();
    move(PadStick::LeftY, 32767, 0);
    std::vector<InputEvent> repeats;
    pad.repeat(platform::PadKeys::kRepeatDelay, repeats);
    ASSERT_EQ(repeats.size(), 1u);
    platform::Route_Input(repeats[0]);
    EXPECT_EQ(focused(), "option0") << "the repeat moved on from the check box, down its column";
}

TEST_F(Panel, EnterInAOneLineTextBoxPressesTheDefaultButton) {
    std::string box_keys;
    name->on_key_down = [&box_keys](int k, int) { box_keys += std::to_string(k) + " "; };
    name->Set_Focus();
    key(keys::Enter);
    EXPECT_EQ(clicked, "") << "no default button: the box has its Enter";
    EXPECT_EQ(box_keys, "13 ");
    close->Default = true;
    key(keys::Enter);
    EXPECT_EQ(clicked, "close");
    name->Set_Focus();
    platform::Route_Input(key_event(keys::Enter, 0, true));
    EXPECT_EQ(clicked, "close") << "a held Enter presses it once";
    name->Composition = "さ";
    key(keys::Enter);
    EXPECT_EQ(clicked, "close") << "while the input method composes, Enter is the composition's";
    name->Composition.clear();
    name->MultiLine = true;
    key(keys::Enter);
    EXPECT_EQ(clicked, "close") << "a text of many lines keeps its Enter";
    close->Hide();
    name->MultiLine = false;
    key(keys::Enter);
    EXPECT_EQ(clicked, "close") << "a hidden default button is not pressed";
}

TEST_F(Panel, EnterAndSpacePressOnceAndAHeldKeyPressesNothingMore) {
    row[2]->Set_Focus();
    key(keys::Enter);
    key(keys::Space);
    platform::Route_Input(key_event(keys::Enter, 0, true));
    EXPECT_EQ(clicked, "22");
    tick->Value = 0;
    tick->Set_Focus();
    key(keys::Space);
    EXPECT_EQ(tick->Value, 1);
    key(keys::Enter);
    EXPECT_EQ(tick->Value, 0) << "Enter toggles too: a controller's A is Enter";
    platform::Route_Input(key_event(keys::Space, 0, true));
    EXPECT_EQ(tick->Value, 0);
    option[2]->Set_Focus();
    key(keys::Space);
    EXPECT_EQ(option[2]->Value, 1);
}

// An arrow held to walk runs into a battle or a scene: the menu or the page that opened
// meanwhile must not be driven by the key's auto-repeat.  A key pressed where it now is
// repeats as usual.
TEST_F(Panel, AHeldKeyRepeatsOnlyWhereItWasPressed) {
    auto repeat = [](int k) { platform::Route_Input(key_event(k, 0, true)); };
    auto release = [](int k) {
        InputEvent e = key_event(k);
        e.type = InputEvent::Type::KeyUp;
        platform::Route_Input(e);
    };
    form->focus = nullptr;
    key(keys::Left);
    repeat(keys::Left);
    EXPECT_EQ(window_keys, "37 37 ") << "walking: the window gets the held arrow's repeats";

    row[0]->Set_Focus();  // the battle menu opens while the arrow is still held
    repeat(keys::Left);
    repeat(keys::Left);
    EXPECT_EQ(focused(), "row0") << "the repeats of an arrow pressed on the map move nothing";
    std::string page_keys;
    panel->TakesKeys = true;
    panel->on_key_down = [&page_keys](int k, int) { page_keys += std::to_string(k) + " "; };
    panel->Set_Focus();  // a scene's page waits for a key
    repeat(keys::Left);
    EXPECT_EQ(page_keys, "") << "nor do they turn a page";
    EXPECT_EQ(window_keys, "37 37 ");

    release(keys::Left);
    row[0]->Set_Focus();
    key(keys::Right);
    repeat(keys::Right);
    repeat(keys::Right);
    EXPECT_EQ(focused(), "row3") << "an arrow pressed on the row goes on along it while held";
    key(keys::Enter);
    EXPECT_EQ(clicked, "3");
    repeat(keys::Right);
    EXPECT_EQ(focused(), "row0") << "another key pressed meanwhile does not stop the held arrow";
}

// Buttons shown right after a page of text (a choice) refuse every press for a moment: the key
// or click that turned the page, and a second one on its heels.  A key held since before they
// appeared never presses them; once the moment is over a new press does.
TEST_F(Panel, AButtonThatJustAppearedTakesNoPressForAMoment) {
    auto mouse = [](InputEvent::Type type, const Control& c) {
        InputEvent e;
        e.type = type;
        e.x = c.Screen_X() + c.Width / 2;
        e.y = c.Screen_Y() + c.Height / 2;
        platform::Route_Input(e);
    };
    auto click_named = [](const std::string& control) {
        InputEvent e;
        e.type = InputEvent::Type::ClickNamed;
        e.text = control;
        platform::Route_Input(e);
    };
    close->Cancel = true;
    row[0]->Set_Focus();
    key(keys::Enter);                             // the page's key, still held
    mouse(InputEvent::Type::MouseDown, *row[1]);  // a mouse button already down on the place
    for (Control* c : {row[0], row[1], close}) platform::Guard_Presses(*c);
    EXPECT_TRUE(platform::Press_Guarded(*row[0]));
    clicked.clear();
    platform::Route_Input(key_event(keys::Enter, 0, true));
    key(keys::Enter);
    key(keys::Space);
    key(keys::Escape);
    mouse(InputEvent::Type::MouseUp, *row[1]);
    click_named("row1");
    mouse(InputEvent::Type::MouseDown, *row[1]);
    platform::Do_Events_Until(platform::Tick() + platform::kPressGuardMs);
    EXPECT_FALSE(platform::Press_Guarded(*row[0]));
    mouse(InputEvent::Type::MouseUp, *row[1]);
    EXPECT_EQ(clicked, "") << "no press inside the moment, nor a click begun in it";
    EXPECT_EQ(focused(), "row0") << "1番 keeps the focus";
    platform::Route_Input(key_event(keys::Enter, 0, true));
    EXPECT_EQ(clicked, "") << "a key held since before never presses";
    key(keys::Right);
    EXPECT_EQ(focused(), "row1") << "the arrows move the focus meanwhile";
    key(keys::Enter);
    mouse(InputEvent::Type::MouseDown, *row[2]);
    mouse(InputEvent::Type::MouseUp, *row[2]);
    click_named("row3");
    key(keys::Escape);
    EXPECT_EQ(clicked, "123close");
}

TEST_F(Panel, EscapePressesTheCancelButtonWhileItShows) {
    name->Set_Focus();
    key(keys::Escape);
    EXPECT_EQ(window_keys, "") << "the text box had it; no cancel button yet";
    close->Cancel = true;
    key(keys::Escape);
    EXPECT_EQ(clicked, "close");
    close->Hide();
    form->focus = nullptr;
    key(keys::Escape);
    EXPECT_EQ(clicked, "close");
    EXPECT_EQ(window_keys, "27 ") << "a hidden cancel button leaves Escape to the game";
}

TEST_F(Panel, WhileTheInputMethodComposesItsKeysStayInTheBox) {
    close->Cancel = true;
    name->Set_Focus();
    name->Composition = "か";
    key(keys::Escape);
    key(keys::Tab);
    EXPECT_EQ(clicked, "");
    EXPECT_EQ(focused(), "name");
    name->Composition.clear();
    key(keys::Tab);
    EXPECT_EQ(focused(), "tick");
}

TEST_F(Panel, AFocusedControlInADisabledFrameLosesTheFocus) {
    row[0]->Set_Focus();
    panel->Enabled = false;
    key(keys::Enter);
    EXPECT_EQ(clicked, "");
    EXPECT_EQ(focused(), "-");
    EXPECT_EQ(window_keys, "13 ");
}

// The mark: dots one pixel apart inside the border, on the focused button only, and never on
// one that is no tab stop.
TEST_F(Panel, TheFocusMarkIsADottedRectangleInsideTheBorder) {
    platform::Surface out;
    auto dots_on_top_edge = [&](const Control& b) {
        form->Render(out);
        int x = b.Screen_X(), y = b.Screen_Y() + 4, count = 0;
        for (int i = 4; i < b.Width - 4; ++i) count += out.get(x + i, y) == 0x000000;
        return count;
    };
    row[1]->Set_Focus();
    int inner = row[1]->Width - 8;
    EXPECT_EQ(dots_on_top_edge(*row[1]), (inner + 1) / 2);
    form->Render(out);
    int x = row[1]->Screen_X() + 4, y = row[1]->Screen_Y() + 4;
    EXPECT_EQ(out.get(x, y), 0x000000u);
    EXPECT_NE(out.get(x + 1, y), 0x000000u) << "one pixel of gap between dots";
    EXPECT_NE(out.get(x, y + 1), 0x000000u);
    EXPECT_EQ(out.get(x, y + 2), 0x000000u);
    EXPECT_EQ(dots_on_top_edge(*row[2]), 0) << "no mark on a button without the focus";
    row[1]->TabStop = false;
    EXPECT_EQ(dots_on_top_edge(*row[1]), 0) << "a button that is no tab stop shows no focus";
}

TEST(MessageBoxKeys, EveryArrowAndTabMovesBetweenYesAndNoAndARepeatAnswersNothing) {
    platform::Msg_Reset();
    int answer = 0;
    // The box is modal: answer it from inside its own wait by keys.
    platform::Set_Turn_Hook([&] {
        if (!platform::Msg_Open()) return;
        EXPECT_TRUE(platform::Msg_Key(keys::Enter, 0, true)) << "a held Enter is taken ...";
        EXPECT_TRUE(platform::Msg_Open()) << "... and answers nothing";
        for (int k : {keys::Right, keys::Down, keys::Up, keys::Tab, keys::Left}) platform::Msg_Key(k);
        platform::Msg_Key(keys::Space);
    }, [] { return std::nullopt; });
    answer = platform::Msg_Box("?", platform::MsgButtons::YesNo);
    platform::Set_Turn_Hook(nullptr, nullptr);
    EXPECT_EQ(answer, platform::Msg_No) << "five moves from Yes end on No";
}

// A long text breaks as its language does: English at blanks, never inside a word or a number.
TEST(MessageBoxText, ALongEnglishTextBreaksAtBlanks) {
    fixture::Use_Game_Folder();  // its catalogues
    std::string error;
    ASSERT_TRUE(platform::Set_Language("en", error)) << error;
    platform::Msg_Reset();
    const std::string text =
        "t.csv line 14, row *013, column skills: each entry must be 3 digits followed by "
        "one blank, found '059 54 '\r\nConversion cancelled (the data files are unchanged)";
    std::vector<std::string> drawn;
    platform::Set_Turn_Hook(
        [&] {
            if (!platform::Msg_Open()) return;
            platform::Surface out(platform::kPictureWidth, platform::kPictureHeight);
            platform::Watch_Drawn_Texts();
            platform::Msg_Render(out);
            drawn = platform::Drawn_Texts();
            platform::Msg_Answer(platform::Msg_Ok);
        },
        [] { return std::nullopt; });
    platform::Msg_Box(text);
    platform::Set_Turn_Hook(nullptr, nullptr);
    platform::Set_Language(platform::kJapanese, error);
    std::string joined;  // the lines drawn, in their order, the box's caption and button left out
    for (const std::string& line : drawn)
        if (text.find(line) != std::string::npos && line.size() > 2) joined += (joined.empty() ? "" : "|") + line;
    EXPECT_EQ(joined,
              "t.csv line 14, row *013, column skills: each|entry must be 3 digits followed by one blank,|found "
              "'059 54 '|Conversion cancelled (the data files are|unchanged)");
}

struct Lists : Panel {
    void SetUp() override {
        Panel::SetUp();
        list = add(Kind::ListBox, panel, "list", 120, 8, 125, 100);
        list->on_click = [this] { clicked += "[" + std::to_string(list->ListIndex) + "]"; };
        for (int i = 0; i < 30; ++i) list->Items.push_back("entry " + std::to_string(i));
    }
    Control* list;
};

TEST_F(Lists, ArrowsSelectAndKeepTheSelectionInView) {
    int rows = platform::List_Rows(*list);
    ASSERT_LT(rows, 30);
    list->ListIndex = rows - 1;
    list->Set_Focus();
    key(keys::Down);
    EXPECT_EQ(list->ListIndex, rows);
    EXPECT_EQ(list->TopIndex, 1);
    EXPECT_EQ(clicked, "[" + std::to_string(rows) + "]") << "a new selection reports itself as a click";
    list->ListIndex = 0;
    key(keys::Up);
    EXPECT_EQ(list->ListIndex, 0) << "nothing above the first entry";
    key(keys::Right);
    EXPECT_EQ(focused(), "list");
}

TEST_F(Lists, TheWheelScrollsTheListUnderThePointerWithinItsEnds) {
    InputEvent wheel;
    wheel.type = InputEvent::Type::Wheel;
    wheel.x = list->Screen_X() + 10;
    wheel.y = list->Screen_Y() + 10;
    int last_top = 30 - platform::List_Rows(*list);
    struct Step { int notches; int top; } steps[] = {{-1, 3}, {-2, 9}, {-100, last_top}, {1, last_top - 3}, {100, 0}};
    for (const Step& s : steps) {
        wheel.wheel = s.notches;
        platform::Route_Input(wheel);
        EXPECT_EQ(list->TopIndex, s.top) << s.notches << " notches";
    }
    EXPECT_EQ(list->ListIndex, -1) << "scrolling selects nothing";
}

TEST_F(Lists, AScrollBarShowsOnlyWhenTheEntriesDoNotFit) {
    platform::ListScrollBar bar = platform::List_Scroll_Bar(*list);
    ASSERT_TRUE(bar.shown);
    EXPECT_EQ(bar.x + bar.w, list->Width - 1);
    int top_thumb = bar.thumb_y;
    list->TopIndex = 30 - platform::List_Rows(*list);
    bar = platform::List_Scroll_Bar(*list);
    EXPECT_EQ(bar.thumb_y + bar.thumb_h, bar.y + bar.h - bar.arrow) << "at the end the thumb reaches the down arrow";
    EXPECT_GT(bar.thumb_y, top_thumb);
    list->Items.resize(size_t(platform::List_Rows(*list)));
    list->TopIndex = 0;
    EXPECT_FALSE(platform::List_Scroll_Bar(*list).shown);
}

TEST_F(Lists, ThePressOnTheScrollBarScrollsAndSelectsNothing) {
    auto press_at = [&](int lx, int ly) {
        InputEvent e;
        e.x = list->Screen_X() + lx;
        e.y = list->Screen_Y() + ly;
        e.type = InputEvent::Type::MouseDown;
        platform::Route_Input(e);
        e.type = InputEvent::Type::MouseUp;
        platform::Route_Input(e);
    };
    platform::ListScrollBar bar = platform::List_Scroll_Bar(*list);
    int page = platform::List_Rows(*list) - 1, mid = bar.x + bar.w / 2;
    press_at(mid, bar.y + bar.h - 2);                    // the down arrow
    EXPECT_EQ(list->TopIndex, 1);
    press_at(mid, bar.y + bar.h - bar.arrow - 1);        // the track below the thumb
    EXPECT_EQ(list->TopIndex, 1 + page);
    press_at(mid, bar.y + 1);                            // the up arrow
    EXPECT_EQ(list->TopIndex, page);
    EXPECT_EQ(clicked, "") << "no entry was chosen";
    press_at(10, 3);                                     // the first entry shown
    EXPECT_EQ(list->ListIndex, page);
    EXPECT_EQ(clicked, "[" + std::to_string(page) + "]");
}

}  // namespace

// A panel laid out in rows as the settings screen is: a group of option buttons across the top
// (a second group beside the first under the same parent), a check box, a scroll bar, and a
// row of two buttons at the foot, the left one out of the column.
struct Rows : ::testing::Test {
    void SetUp() override {
        form = std::make_unique<Form>("Rows", 353, 261);
        platform::Set_Main_Form(form.get());
        panel = add(Kind::Picture, nullptr, "panel", 0, 0, 353, 261);
        for (int i = 0; i < 3; ++i) {
            tab[i] = add(Kind::OptionButton, panel, "tab" + std::to_string(i), 10 + 100 * i, 10, 90, 16);
            tab[i]->on_click = [this, i] { picked += std::to_string(i); };
        }
        tab[0]->Value = 1;
        for (int i = 0; i < 2; ++i) {
            size[i] = add(Kind::OptionButton, panel, "size" + std::to_string(i), 160 + 40 * i, 40, 36, 16);
            size[i]->Group = 1;
        }
        size[1]->Value = 1;
        tick = add(Kind::CheckBox, panel, "tick", 10, 70, 300, 16);
        bar = add(Kind::ScrollBar, panel, "bar", 160, 100, 120, 16);
        quit = add(Kind::Button, panel, "quit", 10, 200, 60, 16);
        close = add(Kind::Button, panel, "close", 220, 200, 90, 16);
    }
    void TearDown() override { platform::Set_Main_Form(nullptr); }
    Control* add(Kind kind, Control* parent, const std::string& n, int l, int t, int w, int h) {
        Control* c = form->Add(kind, parent, n);
        c->Move(l, t, w, h);
        c->Caption = n;
        return c;
    }
    std::string focused() const { return form->focus ? form->focus->Name : "-"; }
    std::unique_ptr<Form> form;
    Control *panel, *tick, *bar, *quit, *close;
    Control* tab[3];
    Control* size[2];
    std::string picked;
};

TEST_F(Rows, GroupsOfOneParentAreToldApartByTheirGroup) {
    Click_Control(*tab[2]);
    EXPECT_EQ(tab[0]->Value, 0);
    EXPECT_EQ(tab[2]->Value, 1);
    EXPECT_EQ(size[1]->Value, 1) << "the other group keeps its choice";
    tab[2]->Set_Focus();
    std::string stops;
    for (int i = 0; i < 6; ++i) {
        key(keys::Tab);
        stops += focused() + " ";
    }
    EXPECT_EQ(stops, "size1 tick bar quit close tab2 ") << "one stop for each group, at its chosen button";
}

TEST_F(Rows, AGroupAcrossChoosesSidewaysAndLeavesUpAndDownToTheColumn) {
    panel->ArrowsWrap = true;
    tab[0]->Set_Focus();
    key(keys::Right);
    EXPECT_EQ(focused(), "tab1");
    EXPECT_EQ(tab[1]->Value, 1);
    EXPECT_EQ(picked, "1") << "choosing by the arrows is a click";
    key(keys::Down);
    EXPECT_EQ(focused(), "size1") << "down the column: the group below, at its chosen button";
    key(keys::Down);
    EXPECT_EQ(focused(), "tick");
    key(keys::Down);
    EXPECT_EQ(focused(), "bar");
    EXPECT_EQ(picked, "1") << "Up and Down chose nothing on the way";
    // The group stands where all of it stands: from "close", right of every tab, Up goes past
    // the bar and the check box to the group whose buttons reach over it.
    close->Set_Focus();
    key(keys::Up);
    EXPECT_EQ(focused(), "bar");
    key(keys::Up);
    key(keys::Up);
    key(keys::Up);
    EXPECT_EQ(focused(), "tab1");
}

TEST_F(Rows, WhereArrowsDoNotWrapTheyStopAtTheEndsOfALine) {
    panel->ArrowsWrap = false;
    struct Case {
        Control* from;
        int arrow;
        const char* to;
    } cases[] = {
        {tab[0], keys::Up, "tab0"},     // the top of the column
        {close, keys::Down, "close"},   // its foot
        {close, keys::Right, "close"},  // the end of the row
        {quit, keys::Left, "quit"},      {close, keys::Left, "quit"},
        {tick, keys::Left, "tick"},       // alone in its row: it keeps the focus
        {size[1], keys::Right, "size1"},  // a group's last button chooses nothing past it
        {size[1], keys::Left, "size0"},
    };
    for (const Case& c : cases) {
        c.from->Set_Focus();
        key(c.arrow);
        EXPECT_EQ(focused(), c.to) << "from " << c.from->Name << " by key " << c.arrow;
    }
    tick->Set_Focus();
    key(keys::Down);
    key(keys::Down);
    EXPECT_EQ(focused(), "close") << "down the column, past the bar; quit is out of it";
}
