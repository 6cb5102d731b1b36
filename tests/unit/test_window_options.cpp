// The window options of the command line: the scale and the whole screen.
#include <gtest/gtest.h>

#include "game_test.h"
#include "platform/language.h"
#include "shell/host_options.h"

namespace {

struct HelpText : test_support::GameDataTest {};  // the catalogues of the build's program folder

TEST(WindowOptions, ScalesOneToFourAndTheWholeScreen) {
    for (int scale = 1; scale <= 4; ++scale) {
        HostOptions o;
        std::string error;
        ASSERT_TRUE(Parse_Host_Options({"--scale", std::to_string(scale)}, o, error)) << error;
        EXPECT_EQ(o.scale, scale);
        EXPECT_FALSE(o.fullscreen);
    }
    HostOptions o;
    std::string error;
    // An argument the host does not know is not an error: -m is passed on in command_line, and
    // --fullscreen is taken out of it.
    ASSERT_TRUE(Parse_Host_Options({"--fullscreen", "-m"}, o, error)) << error;
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.command_line, "-m") << "the game's own arguments stay the game's";
}

TEST(WindowOptions, ScalesOutsideOneToFourAreRefusedWithTheRange) {
    // "-1" has to be read as the value of --scale and not as an option of its own, and "2x" shows
    // that a valid digit with something behind it is still refused.
    for (const char* bad : {"0", "5", "8", "-1", "2x"}) {
        HostOptions o;
        std::string error;
        EXPECT_FALSE(Parse_Host_Options({"--scale", bad}, o, error)) << bad;
        EXPECT_NE(error.find("from 1 to 4"), std::string::npos) << error;
    }
}

// The help in the language spoken: its words, the settings file, and the texts of the option
// rows starting in one column (a wide character takes two of a terminal's columns).
TEST_F(HelpText, NamesTheKeysAndTheSettingsFileInEachLanguage) {
    struct Case {
        const char* language;
        std::vector<const char*> words;
        const char* no_file;
    } cases[] = {
        {"ja",
         {"--fullscreen", "Alt+Enter", "F12", "四倍の速さ", "--scale", "--settings", "--lang", "F1", "歩く",
          "ステータス画面", "アイテムショップ", "オートマップ", "ひとつだけのセーブ枠", "ゲームの引数",
          "設定ファイル: /home/player/.config/veldran/settings.ini"},
         "設定ファイル: なし"},
        {"en",
         {"--fullscreen", "Alt+Enter", "F12", "four times faster", "--scale", "--settings", "--lang", "F1", "walk",
          "status screen", "item shop", "auto-map", "save / load", "\"quit\" ends the game", "game arguments",
          "settings file: /home/player/.config/veldran/settings.ini"},
         "settings file: none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        std::string error;
        ASSERT_TRUE(platform::Set_Language(c.language, error)) << error;
        // The path is just text to print, so the file need not exist. An empty path selects the
        // "none" wording checked below.
        const std::string usage = Host_Usage("/home/player/.config/veldran/settings.ini");
        for (const char* word : c.words) EXPECT_NE(usage.find(word), std::string::npos) << word << "\n" << usage;
        EXPECT_NE(Host_Usage("").find(c.no_file), std::string::npos);
        // The blank at the end of each entry keeps "  F1 " from matching the row of F12, and the
        // line break put in front ties the match to the start of a row.
        for (const char* option : {"  --headless ", "  --seed N ", "  --data-dir DIR ", "  Q ", "  F1 "}) {
            size_t at = usage.find(std::string("\n") + option);
            ASSERT_NE(at, std::string::npos) << option;
            size_t text = usage.find_first_not_of(' ', at + 1 + std::string(option).size());
            // `at` is the line break, so text - at - 1 is the column counted from 0. "  --data-dir
            // DIR " fills columns 0 to 16, two more blanks follow, and the text starts in column
            // 19. What stands before it is ASCII, so bytes and terminal columns agree.
            EXPECT_EQ(text - at - 1, 19u) << option << ": its text does not start in the column";
        }
    }
    std::string error;
    // Puts the shared language back to Japanese for the tests that run later in the same process.
    platform::Set_Language(platform::kJapanese, error);
}

TEST(WindowOptions, TheSettingsFileIsNamedByValue) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(Parse_Host_Options({"--settings", "my.ini", "-w"}, o, error)) << error;
    EXPECT_EQ(o.settings, "my.ini");
    EXPECT_EQ(o.command_line, "-w");
    // The option is the last argument here, so no value follows it and parsing fails with a
    // message that names the option.
    EXPECT_FALSE(Parse_Host_Options({"--settings"}, o, error));
    EXPECT_NE(error.find("--settings needs a value"), std::string::npos) << error;
}

}  // namespace
