// The window options of the command line: the scale and the whole screen.
#include <gtest/gtest.h>

#include "shell/host_options.h"

namespace {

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
    ASSERT_TRUE(Parse_Host_Options({"--fullscreen", "-m"}, o, error)) << error;
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.command_line, "-m") << "the game's own arguments stay the game's";
}

TEST(WindowOptions, ScalesOutsideOneToFourAreRefusedWithTheRange) {
    for (const char* bad : {"0", "5", "8", "-1", "2x"}) {
        HostOptions o;
        std::string error;
        EXPECT_FALSE(Parse_Host_Options({"--scale", bad}, o, error)) << bad;
        EXPECT_NE(error.find("from 1 to 4"), std::string::npos) << error;
    }
}

TEST(WindowOptions, HelpNamesTheKeysAndTheSettingsFile) {
    const std::string usage = Host_Usage("/home/player/.config/veldran/settings.ini");
    for (const char* word : {"--fullscreen", "Alt+Enter", "F12", "four times faster", "--scale", "--settings", "F1",
                             "walk", "status screen", "item shop", "auto-map", "save / load", "\"quit\" ends the game",
                             "settings file: /home/player/.config/veldran/settings.ini"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    EXPECT_NE(Host_Usage("").find("settings file: none"), std::string::npos);
}

TEST(WindowOptions, TheSettingsFileIsNamedByValue) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(Parse_Host_Options({"--settings", "my.ini", "-w"}, o, error)) << error;
    EXPECT_EQ(o.settings, "my.ini");
    EXPECT_EQ(o.command_line, "-w");
    EXPECT_FALSE(Parse_Host_Options({"--settings"}, o, error));
    EXPECT_NE(error.find("--settings needs a value"), std::string::npos) << error;
}

}  // namespace
