// The settings in force: the keys the player presses turn into the codes the game reads
// through the bindings, and what the command line set for one run is not written to the file.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <functional>

#include <unistd.h>

#include "core/game_keys.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/forms/forms.h"
#include "platform/settings/key_bindings.h"
#include "platform/media/media.h"
#include "platform/settings/settings_file.h"
#include "platform/settings/settings_screen.h"
#include "platform/settings/settings_state.h"
#include "platform/sdl/sdl_fast_forward.h"
#include "platform/sdl/sdl_input.h"
#include "shell/modules.h"

using platform::Action;
using platform::HostSettings;

namespace {

TEST(KeyBindings, TheGameGetsTheCodeOfTheActionAKeyIsBoundTo) {
    // Each variation is a fresh copy of the defaults with one change, so no row of the table sees
    // another row's binding.
    auto with = [](std::function<void(HostSettings&)> change) {
        HostSettings s = platform::Default_Settings();
        change(s);
        return s;
    };
    const HostSettings defaults = platform::Default_Settings();
    // Only the key moves, not the code: with Status on F, pressing F gives the game 'Q', the code
    // it reads for status, and Q itself gives 0.
    const HostSettings status_on_f = with([](HostSettings& s) { s.key(actions::Status) = SDLK_f; });
    const HostSettings up_on_w = with([](HostSettings& s) { s.key(actions::Up) = SDLK_w; });
    const HostSettings confirm_on_space = with([](HostSettings& s) { s.key(actions::Confirm) = SDLK_SPACE; });
    const HostSettings ff_on_f5 = with([](HostSettings& s) { s.key(actions::FastForward) = SDLK_F5; });
    struct Case {
        const char* what;
        // A reference, not a copy: the settings named here must outlive the loop over the table,
        // which is why they are locals of the test.
        const HostSettings& s;
        platform::KeyId key;
        // True while a text box takes the keys. A letter then gives its own code, so F bound to
        // status gives 'F' and not 'Q'.
        bool typing;
        // What the game receives; 0 means that the key plays nothing.
        int code;
    } cases[] = {
        {"Q is status", defaults, SDLK_q, false, 'Q'},
        {"an arrow", defaults, SDLK_UP, false, 38},
        {"Return", defaults, SDLK_RETURN, false, 13},
        {"the key left of 1", defaults, platform::kGraveKey, false, platform::kFastForwardKey},
        {"a key no action has keeps its code", defaults, SDLK_F5, false, 116},
        {"a key outside the game's key set", defaults, SDLK_SEMICOLON, false, 0},
        {"F plays status", status_on_f, SDLK_f, false, 'Q'},
        {"Q plays nothing when status is elsewhere", status_on_f, SDLK_q, false, 0},
        {"typing, F is a letter", status_on_f, SDLK_f, true, 'F'},
        {"W walks up", up_on_w, SDLK_w, false, 38},
        {"the up arrow no longer does", up_on_w, SDLK_UP, false, 0},
        {"typing, an arrow still plays its action's code", up_on_w, SDLK_UP, true, 0},
        {"Space confirms", confirm_on_space, SDLK_SPACE, false, 13},
        {"typing, Space is a blank", confirm_on_space, SDLK_SPACE, true, 32},
        {"typing, Return is still Enter", defaults, SDLK_RETURN, true, 13},
        {"fast-forward on F5", ff_on_f5, SDLK_F5, false, platform::kFastForwardKey},
        {"the key left of 1 plays nothing then", ff_on_f5, platform::kGraveKey, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::Bound_Key_Code(c.s, c.key, c.typing), c.code);
    }
}

// SDL names the keypad's keys by their digits whatever NumLock says: without NumLock 8, 2, 4
// and 6 are the arrows, and the keypad's Enter is Enter, unless an action has the keypad key.
TEST(KeyBindings, TheKeypadsArrowsAndEnterPlayAsTheKeysTheyStandFor) {
    HostSettings defaults = platform::Default_Settings();
    HostSettings shop_on_kp8 = defaults;
    // The keypad key's own binding has to win over the arrow it stands for: 8 then gives 'I' and
    // not 38, with or without NumLock.
    shop_on_kp8.key(actions::Shop) = SDLK_KP_8;
    HostSettings up_on_w = defaults;
    up_on_w.key(actions::Up) = SDLK_w;
    struct Case {
        const char* what;
        const HostSettings& s;
        SDL_Keycode sym;
        bool num_lock;
        bool typing;
        int code;
    } cases[] = {
        {"8 is up", defaults, SDLK_KP_8, false, false, 38},
        {"2 is down", defaults, SDLK_KP_2, false, false, 40},
        {"4 is left", defaults, SDLK_KP_4, false, false, 37},
        {"6 is right", defaults, SDLK_KP_6, false, false, 39},
        {"in a text box too", defaults, SDLK_KP_2, false, true, 40},
        {"Enter", defaults, SDLK_KP_ENTER, false, false, 13},
        {"Enter with NumLock", defaults, SDLK_KP_ENTER, true, false, 13},
        {"Enter in a text box", defaults, SDLK_KP_ENTER, false, true, 13},
        {"with NumLock 8 is a digit, for the text box", defaults, SDLK_KP_8, true, true, 0},
        {"and no arrow elsewhere", defaults, SDLK_KP_8, true, false, 0},
        {"5 stands for nothing", defaults, SDLK_KP_5, false, false, 0},
        {"a keypad key bound to an action plays it", shop_on_kp8, SDLK_KP_8, false, false, 'I'},
        {"with NumLock as well", shop_on_kp8, SDLK_KP_8, true, false, 'I'},
        {"an arrow bound away takes its keypad key along", up_on_w, SDLK_KP_8, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sdl_Key_Event takes no settings and goes by those in force, so each row has to put its
        // own in force first.
        platform::Use_Settings(c.s, c.s, "", "");
        // Press and release must give the same code, or the game would see a key go down and a
        // different one come up.
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_KeyboardEvent k{};
            k.type = type;
            k.keysym.sym = c.sym;
            k.keysym.scancode = SDL_GetScancodeFromKey(c.sym);
            // NumLock reaches the translation through the event's modifiers; sym is the same
            // keypad key either way.
            k.keysym.mod = c.num_lock ? KMOD_NUM : KMOD_NONE;
            platform::InputEvent e = platform::Sdl_Key_Event(k, c.typing);
            EXPECT_EQ(e.key, c.code);
            EXPECT_EQ(e.sym, c.sym) << "the event keeps the key pressed, for the settings to bind";
        }
    }
    // The last row left Up bound to W in force for the whole process; later tests must not start
    // with that.
    Reset_All();
}

TEST(KeyBindings, TheRunnersKeyCodesArePlayersKeys) {
    // A round trip: each code is turned into a key and must come back as the same code. 112 and
    // 123 are the ends of the row F1 to F12. The casts make the characters ints, as the elements
    // of a braced list in a range-for must share one type.
    for (int code : {8, 9, 13, 27, 32, 37, 38, 39, 40, int('A'), int('Z'), int('0'), int('9'), 112, 123, platform::kFastForwardKey}) {
        SCOPED_TRACE(code);
        platform::KeyId key = platform::Key_Of_Code(code);
        EXPECT_NE(key, platform::kNoKey);
        EXPECT_EQ(platform::Natural_Code(key), code);
    }
}

TEST(KeyBindings, AKeyAnotherActionHasIsRefused) {
    HostSettings s = platform::Default_Settings();
    // Starts as an action that has no part in this test, so finding Status in it afterwards shows
    // that the refusal filled it in.
    Action taken = actions::Up;
    // Q is the default key of Status, so Shop cannot have it. The refusal must leave the settings
    // as they were and name the holder in taken.
    EXPECT_FALSE(platform::Bind_Key(s, actions::Shop, SDLK_q, taken));
    EXPECT_EQ(taken, actions::Status);
    EXPECT_EQ(s.key(actions::Shop), SDLK_i) << "the shop keeps its key";
    EXPECT_TRUE(platform::Bind_Key(s, actions::Status, SDLK_q, taken)) << "its own key again changes nothing";
    EXPECT_TRUE(platform::Bind_Key(s, actions::Shop, SDLK_p, taken));
    EXPECT_EQ(s.key(actions::Shop), SDLK_p);
}

// Gives each test a settings path of its own with no file there yet, and resets the global
// settings on both sides of the test.
struct SettingsFileInForce : ::testing::Test {
    void SetUp() override {
        Reset_All();
        // The process id keeps test processes that run at the same time off each other's file.
        path = (std::filesystem::temp_directory_path() / ("veldran-in-force-" + std::to_string(::getpid()) + ".ini")).string();
        std::filesystem::remove(path);
    }
    void TearDown() override {
        std::filesystem::remove(path);
        Reset_All();
    }
    // Reads the file anew on each call, so a check on it tells what was written and not what is in
    // memory.
    HostSettings read_back() { return platform::Load_Settings_File(path).settings; }
    std::string path;
};

TEST_F(SettingsFileInForce, TheCommandLinesScaleIsNotWrittenButWhatThePlayerChangesIs) {
    HostSettings file = platform::Default_Settings();
    file.scale = 2;
    // Two sets from here on: in_force is what the program runs with, file is what the settings
    // file holds. They differ in scale, 3 against 2, and in fullscreen.
    HostSettings in_force = file;
    in_force.scale = 3;  // --scale 3
    in_force.fullscreen = true;  // --fullscreen
    platform::Use_Settings(in_force, file, path, platform::Write_Settings("", file));
    // Starts from the settings in force, so it carries scale 3 and fullscreen along. Only the
    // music volume differs from them, and only that may reach the file: the scale read back is 2,
    // not 3.
    HostSettings changed = platform::Settings();
    changed.music_volume = 30;
    platform::Change_Settings(changed);
    EXPECT_EQ(platform::Music_Volume(), 30) << "the mixer has it at once";
    std::string error;
    ASSERT_TRUE(platform::Save_Settings(error)) << error;
    HostSettings saved = read_back();
    EXPECT_EQ(saved.scale, 2);
    EXPECT_FALSE(saved.fullscreen);
    EXPECT_EQ(saved.music_volume, 30);

    // Now the scale itself differs from the 3 in force, which makes it the player's own choice and
    // due for the file.
    changed.scale = 4;
    platform::Change_Settings(changed);
    EXPECT_EQ(platform::Host().window_scale(), 4) << "the window has it at once";
    // No Save_Settings comes before the next check: this call alone has to write the file, and the
    // pending scale of 4 goes out with it.
    platform::Note_Fullscreen(false);  // Alt+Enter: written at once
    EXPECT_EQ(read_back().scale, 4);
    EXPECT_FALSE(read_back().fullscreen);
    // The file held false up to here, so reading true back shows that the value passed in is what
    // gets written.
    platform::Note_Fullscreen(true);
    EXPECT_TRUE(read_back().fullscreen);
}

TEST_F(SettingsFileInForce, WithoutAFileNothingIsWritten) {
    HostSettings s = platform::Default_Settings();
    platform::Use_Settings(s, s, "", "");
    s.effects_volume = 0;
    platform::Change_Settings(s);
    std::string error;
    // Having no file to write to is not an error: saving reports success, and the new volume holds
    // for the running program.
    EXPECT_TRUE(platform::Save_Settings(error));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(platform::Effects_Volume(), 0);
}

// The settings screen's "quit" and the window's own close: both reach the game's close handler
// once, by the one way a close goes, and both write what was changed on the screen first.
TEST_F(SettingsFileInForce, QuitAndTheWindowsCloseEndTheGameAlikeAndKeepTheChangedSettings) {
    using platform::InputEvent;
    namespace keys = platform::keys;
    // Returns whether the settings screen took the event; false means that it is left for the
    // game.
    auto key = [](int code, SDL_Keycode sym) {
        InputEvent e;
        e.type = InputEvent::Type::KeyDown;
        e.key = code;
        e.sym = sym;
        return platform::Settings_Screen_Input(e);
    };
    auto window_close = [] {
        InputEvent e;
        e.type = InputEvent::Type::Quit;
        return platform::Settings_Screen_Input(e);
    };
    // Both ways out run through the same steps and the same checks; each round has its own form
    // and counter and begins without a file.
    for (bool by_button : {true, false}) {
        SCOPED_TRACE(by_button ? "quit" : "the window's close");
        HostSettings s = platform::Default_Settings();
        platform::Use_Settings(s, s, path, "");
        platform::Form form("Form1", 353, 261);
        int closes = 0;
        // Counts the calls, so a close that is delivered twice fails as surely as one that never
        // arrives.
        form.on_close = [&closes] { ++closes; };
        platform::Set_Main_Form(&form);
        key(keys::F1, SDLK_F1);
        ASSERT_TRUE(platform::Settings_Screen().open);
        key(keys::Down, SDLK_DOWN);
        key(keys::Down, SDLK_DOWN);
        key(keys::Left, SDLK_LEFT);  // the music a step down, not written yet
        // The change is in force but not on disk, so the file found at the end must have been
        // written by the way out.
        EXPECT_FALSE(std::filesystem::exists(path));
        if (by_button) {
            for (int i = 0; i < 3; ++i) key(keys::Down, SDLK_DOWN);  // the effects, the language, "close"
            key(keys::Left, SDLK_LEFT);
            // The hint shows that the selection really is on "quit" before Enter is pressed; a row
            // added to the screen would otherwise send Enter somewhere else.
            EXPECT_EQ(platform::Settings_Screen().hint, "Enter: ゲームを終わる（ウィンドウを閉じるのと同じ）");
            EXPECT_TRUE(key(keys::Enter, SDLK_RETURN));
        } else {
            // The screen sees the close first and does not keep it, even while it is open;
            // Route_Input below then brings it to the form's handler.
            EXPECT_FALSE(window_close()) << "the window's close goes on to the game";
            platform::InputEvent e;
            e.type = InputEvent::Type::Quit;
            platform::Route_Input(e);  // as the pump hands it on
        }
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(platform::Settings_Screen().open);
        // The game's clock must not stay held once the screen is gone.
        EXPECT_FALSE(platform::Game_Clock_Held());
        // The one step down made above, read from the file.
        EXPECT_EQ(read_back().music_volume, 90);
        // The form is a local of this round, so the global pointer to it has to go before the form
        // does.
        platform::Set_Main_Form(nullptr);
        std::filesystem::remove(path);
        Reset_All();
    }
}

}  // namespace
