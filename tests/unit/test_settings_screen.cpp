// The settings screen (F1) is a window of the forms toolkit over the game: its picture is the
// toolkit's drawing of its controls over the game's, the arrows move by the toolkit's rules in
// its rows, the mouse hits its controls, and the platform plays any program's actions by the
// table it is given.
#include <gtest/gtest.h>

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

#include "core/game_keys.h"
#include "game_test.h"
#include "platform/forms/forms.h"
#include "platform/forms/pad.h"
#include "platform/media/media.h"
#include "platform/settings/settings_file.h"
#include "platform/settings/settings_screen.h"
#include "platform/settings/settings_state.h"
#include "shell/modules.h"

using platform::InputEvent;
using platform::Kind;
using platform::Page;
namespace keys = platform::keys;

namespace {

struct SettingsScreen : test_support::GameDataTest {
    void SetUp() override {
        GameDataTest::SetUp();
        platform::Install_Settings_Screen(104, true);
    }
    static bool key(int code, SDL_Keycode sym) {
        InputEvent e;
        e.type = InputEvent::Type::KeyDown;
        e.key = code;
        e.sym = sym;
        bool kept = platform::Settings_Screen_Input(e);
        e.type = InputEvent::Type::KeyUp;
        platform::Settings_Screen_Input(e);
        return kept;
    }
    static void press(const std::string& keys_pressed) {
        static const std::map<char, std::pair<int, SDL_Keycode>> by_letter = {
            {'U', {keys::Up, SDLK_UP}},       {'D', {keys::Down, SDLK_DOWN}},    {'L', {keys::Left, SDLK_LEFT}},
            {'R', {keys::Right, SDLK_RIGHT}}, {'E', {keys::Enter, SDLK_RETURN}}, {'T', {keys::Tab, SDLK_TAB}},
            {'F', {keys::F1, SDLK_F1}}};
        for (char c : keys_pressed) key(by_letter.at(c).first, by_letter.at(c).second);
    }
    static void click(int x, int y, int button = 1) {
        InputEvent e;
        e.x = x;
        e.y = y;
        e.button = button;
        for (InputEvent::Type t : {InputEvent::Type::MouseDown, InputEvent::Type::MouseUp}) {
            e.type = t;
            platform::Settings_Screen_Input(e);
        }
    }
};

TEST_F(SettingsScreen, ItIsAWindowOfTheToolkitDrawnOverTheGame) {
    platform::Form& screen = platform::Settings_Screen_Form();
    std::map<Kind, int> kinds;
    for (platform::Control* c : screen.Layout_Order()) ++kinds[c->kind];
    for (Kind k : {Kind::Label, Kind::Button, Kind::OptionButton, Kind::CheckBox, Kind::ScrollBar})
        EXPECT_GT(kinds[k], 0) << "a control of kind " << int(k);
    EXPECT_EQ(kinds[Kind::TextBox] + kinds[Kind::ListBox], 0);

    platform::Surface game = platform::Window_Picture();  // the screen closed: the game alone
    press("F");
    ASSERT_TRUE(platform::Settings_Screen().open);
    platform::Surface expected = game;
    platform::Draw_Form_Controls(expected, screen);
    const platform::Surface& shown = platform::Window_Picture();
    ASSERT_EQ(shown.width(), expected.width());
    int differ = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) differ += shown.get(x, y) != expected.get(x, y);
    EXPECT_EQ(differ, 0) << "the picture is the game's with the toolkit's drawing of the screen over it";
    EXPECT_NE(shown.get(30, 200), game.get(30, 200)) << "and the screen covers the game there";
}

// Each case starts from a screen just opened (on the first row of the first page).
TEST_F(SettingsScreen, TheArrowsGoByTheToolkitsRulesThroughTheRows) {
    struct Case {
        const char* keys;  // U D L R Enter Tab
        Page page;
        int row, column;
    } cases[] = {
        {"", Page::Window, 1, 0},        {"U", Page::Window, 0, 0},  // the page tabs
        {"UU", Page::Window, 0, 0},                                  // and no further
        {"URR", Page::Pad, 0, 2},                                    // along the tabs, the page follows
        {"URE", Page::Keys, 1, 0},                                   // Enter goes into the page
        {"UD", Page::Window, 1, 0},                                  // so does Down
        {"DDDDD", Page::Window, 6, 1},    // down past the language lands on "close", never on "quit"
        {"DDDDDDD", Page::Window, 6, 1},  // and stays there
        {"DDDDDR", Page::Window, 6, 1},  {"DDDDDLL", Page::Window, 6, 0},  // "quit", and no further
        {"DDDDDU", Page::Window, 5, 0},  {"T", Page::Keys, 1, 0},          // Tab: the next page, at its first row
        {"TDDDD", Page::Keys, 5, 0},                                       // status
        {"TR", Page::Keys, 8, 0},                                          // the second column starts with the options
        {"TRDDDDDD", Page::Keys, 14, 1},  // from the foot of the second column down to "close"
        {"TTT", Page::Window, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        platform::Reset_Settings_Screen();
        press("F");
        press(c.keys);
        platform::SettingsScreenState st = platform::Settings_Screen();
        EXPECT_TRUE(st.open);
        EXPECT_EQ(st.page, c.page);
        EXPECT_EQ(st.row, c.row);
        EXPECT_EQ(st.column, c.column);
        EXPECT_FALSE(st.hint.empty());
    }
    EXPECT_EQ(platform::Settings_Screen_Rows(Page::Keys), 14) << "13 keys and the buttons' row";
    EXPECT_EQ(platform::Settings_Screen_Rows(Page::Pad), 16);
    EXPECT_EQ(platform::Settings().scale, 0) << "no value changed on the way";
    EXPECT_EQ(platform::Settings().language, "auto");
}

TEST_F(SettingsScreen, TheMouseHitsItsControls) {
    click(170, 130, 3);  // the right button opens it
    ASSERT_TRUE(platform::Settings_Screen().open);
    int played = platform::Media_Log().effects_played;
    click(178, 118);  // the effects volume's left arrow
    EXPECT_EQ(platform::Settings().effects_volume, 90);
    EXPECT_EQ(platform::Media_Log().effects_played, played + 1) << "with the test sound";
    EXPECT_EQ(platform::Settings_Screen().row, 4);
    click(20, 190);  // beside every control: the focus stays
    EXPECT_EQ(platform::Settings_Screen().row, 4);
    click(176, 30);  // the keys tab
    EXPECT_EQ(platform::Settings_Screen().page, Page::Keys);
    click(40, 130);  // status's name: the row's button awaits a key
    EXPECT_EQ(platform::Settings_Screen().row, 5);
    EXPECT_EQ(platform::Settings_Screen().capture, platform::Capture::Key);
    key('G', SDLK_g);
    EXPECT_EQ(platform::Key_Name(platform::Settings().key(actions::Status)), "G");
    click(290, 234);  // "close"
    EXPECT_FALSE(platform::Settings_Screen().open);
}

// The platform knows no action of its own: a program with other actions gets its settings
// file, its controller and its screen's rows from its own table.
TEST_F(SettingsScreen, AnotherProgramsActionsPlayByItsTable) {
    platform::Set_Actions({
        {"jump", "跳ぶ", keys::Space, true, "Space", "A"},
        {"fire", "撃つ", 'Z', true, "Z", "RightTrigger"},
        {"menu", "メニュー", keys::F1, false, "", "Start"},
    });
    EXPECT_EQ(platform::Action_Count(), 3);
    EXPECT_EQ(platform::Pad_Default_Key(platform::PadButton::RightTrigger), 'Z');
    EXPECT_EQ(platform::Pad_Key(platform::PadButton::A), keys::Space);
    EXPECT_EQ(platform::Pad_Key(platform::PadButton::B), 0) << "a button no action has plays nothing";
    EXPECT_EQ(platform::Pad_Default_Key(platform::PadButton::B), 0);
    std::vector<platform::SettingsProblem> problems;
    platform::HostSettings s = platform::Parse_Settings("[keys]\nfire = X\nstatus = F\n[pad]\nY = jump\n", problems);
    EXPECT_EQ(platform::Key_Name(s.key(platform::Action_At(1))), "X");
    EXPECT_EQ(platform::Button_Name(s.button(platform::Action_At(0))), "Y");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].text.find("expected an action (jump, fire)"), std::string::npos) << problems[0].text;
    EXPECT_NE(platform::Write_Settings("", platform::Default_Settings()).find("jump = Space"), std::string::npos);
    platform::Reset_Settings_Screen();
    EXPECT_EQ(platform::Settings_Screen_Rows(Page::Keys), 3) << "two actions take keys, and the buttons' row";
    EXPECT_EQ(platform::Settings_Screen_Rows(Page::Pad), 4);
    Install_Game_Actions();
    Reset_All();
    EXPECT_EQ(platform::Pad_Key(platform::PadButton::X), 'Q') << "the game's table again";
}

}  // namespace
