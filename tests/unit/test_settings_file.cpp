// The settings file as a player writes it: good files, malformed lines (each reported once
// with its line and what was expected, its setting kept at the default), a missing file, and
// bindings that collide.  Writing keeps the player's text and reads back to the same settings.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include <unistd.h>

#include "platform/settings/settings_file.h"

using platform::Action;
using platform::HostSettings;
using platform::SettingsProblem;

namespace {

HostSettings parse(const std::string& text, std::vector<SettingsProblem>& problems) {
    return platform::Parse_Settings(text, problems);
}

platform::KeyId key(const char* name) { return *platform::Key_Named(name); }
platform::PadId button(const char* name) { return *platform::Button_Named(name); }

TEST(SettingsFile, GoodFilesAreReadAsWritten) {
    struct Case {
        const char* what;
        std::string text;
        std::function<void(HostSettings&)> expect;  // changes the defaults into what is expected
    } cases[] = {
        {"every section", "[window]\nscale = 3\nfullscreen = true\n[sound]\nmusic_volume = 40\neffects_volume = 0\n"
                          "[keys]\nstatus = F\nup = W\n[pad]\na = cancel\nb = confirm\n",
         [](HostSettings& s) {
             s.scale = 3; s.fullscreen = true; s.music_volume = 40; s.effects_volume = 0;
             s.key(Action::Status) = key("F"); s.key(Action::Up) = key("W");
             s.button(Action::Cancel) = button("a"); s.button(Action::Confirm) = button("b");
         }},
        {"auto, other spellings of true, names in any case",
         "[Window]\nSCALE = Auto\nfullscreen = yes\n[KEYS]\nStatus = left shift\n",
         [](HostSettings& s) { s.fullscreen = true; s.key(Action::Status) = key("Left Shift"); }},
        {"comments, blanks, a byte order mark and CR LF line ends",
         "\xEF\xBB\xBF; mine\r\n\r\n# also mine\r\n[sound]\r\n  music_volume = 70   ; softer\r\n\teffects_volume=30 #x\r\n",
         [](HostSettings& s) { s.music_volume = 70; s.effects_volume = 30; }},
        {"names with blanks, a quoted semicolon, the key left of 1",
         "[keys]\nshop = Keypad 8\nautomap = \";\"\noptions = Grave\nfast_forward = F5\n",
         [](HostSettings& s) {
             s.key(Action::Shop) = key("Keypad 8"); s.key(Action::Automap) = SDLK_SEMICOLON;
             s.key(Action::Options) = platform::kGraveKey; s.key(Action::FastForward) = SDLK_F5;
         }},
        {"two actions trading their keys", "[keys]\nstatus = I\nshop = Q\n",
         [](HostSettings& s) { s.key(Action::Status) = key("I"); s.key(Action::Shop) = key("Q"); }},
        {"buttons taking other buttons' actions, names in any case",
         "[pad]\nguide = status\nDPadUP = shop\n",
         [](HostSettings& s) {
             s.button(Action::Status) = button("Guide");
             s.button(Action::Settings) = platform::kNoButton;  // its button plays status now
             s.button(Action::Shop) = button("DPadUp");
             s.button(Action::Up) = platform::kNoButton;
         }},
        {"the triggers, a button left unused", "[pad]\nLeftTrigger = settings\nRightTrigger = none\n",
         [](HostSettings& s) {
             s.button(Action::Settings) = button("LeftTrigger");
             s.button(Action::Next) = platform::kNoButton;
             s.button(Action::FastForward) = platform::kNoButton;
         }},
        {"an empty file", "", [](HostSettings&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<SettingsProblem> problems;
        HostSettings got = parse(c.text, problems);
        HostSettings want = platform::Default_Settings();
        c.expect(want);
        EXPECT_TRUE(got == want);
        EXPECT_TRUE(problems.empty()) << problems.front().line << ": " << problems.front().text;
    }
}

TEST(SettingsFile, EachMalformedLineIsReportedOnceAndItsSettingKeepsItsDefault) {
    struct Case {
        const char* text;
        int line;           // the line reported
        const char* says;   // part of what is reported
    } cases[] = {
        {"[window]\nscale = 7\n", 2, "expected a scale of 1 to 4 or auto, not \"7\"; the scale is auto"},
        {"[window]\nscale = 2x\n", 2, "expected a scale of 1 to 4 or auto"},
        {"[window]\nfullscreen = maybe\n", 2, "expected fullscreen = true or false, not \"maybe\""},
        {"[sound]\nmusic_volume = 150\n", 2, "expected a volume of 0 to 100 (percent), not \"150\"; it is 100"},
        {"[sound]\neffects_volume = -5\n", 2, "expected a volume of 0 to 100"},
        {"[sound]\nmusic_volume = 50%\n", 2, "expected a volume of 0 to 100"},
        {"[sound]\nloudness = 3\n", 2, "expected music_volume or effects_volume in [sound], not loudness"},
        {"[window]\n\nscale 2\n", 3, "expected NAME = VALUE"},
        {"scale = 2\n[window]\n", 1, "expected a section such as [keys] before the first setting"},
        {"[video]\nscale = 2\nmode = 3\n", 1, "expected the section [window], [sound], [keys] or [pad], not [video]"},
        {"[window\nscale = 2\n", 1, "expected a section such as [keys]"},
        {"[window]\nscale = 2\nscale = 3\n", 3, "scale is set twice in [window]; the first one holds"},
        {"[keys]\njump = J\n", 2, "expected an action (up, down, left, right, status, shop, automap, options, save, load, "
                                  "confirm, cancel, fast_forward) in [keys], not jump"},
        {"[keys]\nsettings = F2\n", 2, "(the settings open with F1)"},
        {"[keys]\nstatus = Qq\n", 2, "expected a key name as SDL writes it (Q, Return, Left Shift, Keypad 8, Grave), not \"Qq\"; status keeps Q"},
        {"[keys]\nstatus =\n", 2, "expected a key name as SDL writes it"},
        {"[keys]\nstatus = F1\n", 2, "F1 belongs to the window (F1 the settings, F12 screenshots); status keeps Q"},
        {"[keys]\nshop = F12\n", 2, "F12 belongs to the window"},
        {"[keys]\nshop = \"Keypad 8\n", 2, "expected the value's closing double quote"},
        {"[pad]\nz = confirm\n", 2, "expected a controller button (A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, "
                                    "LeftTrigger, RightTrigger, DPadUp, DPadDown, DPadLeft, DPadRight, Guide), not z"},
        {"[pad]\nLeftStick = status\n", 2, "expected a controller button"},
        {"[pad]\na = jump\n", 2, "expected an action (up, down, left, right, status, shop, automap, options, save, load, "
                                 "confirm, cancel, fast_forward, next, settings) or none, not \"jump\"; A keeps confirm"},
        {"[pad]\na = cancel\nA = status\n", 3, "A is set twice in [pad]; the first one holds"},
        {"[pad]\nx = shop\nGuide = shop\n", 3, "shop is already on X (line 2); the line is left out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<SettingsProblem> problems;
        HostSettings got = parse(c.text, problems);
        ASSERT_EQ(problems.size(), 1u) << (problems.size() > 1 ? problems[1].text : "");
        EXPECT_EQ(problems[0].line, c.line);
        EXPECT_NE(problems[0].text.find(c.says), std::string::npos) << problems[0].text;
        // Whatever a bad line names keeps its default; the good lines around it still count.
        HostSettings defaults = platform::Default_Settings();
        EXPECT_EQ(got.keys, defaults.keys);
        EXPECT_EQ(got.music_volume, 100);
        EXPECT_EQ(got.effects_volume, 100);
        EXPECT_FALSE(got.fullscreen);
    }
    std::vector<SettingsProblem> problems;
    EXPECT_EQ(parse("[window]\nscale = 9\nfullscreen = true\n[video]\nx=1\n[sound]\nmusic_volume = 20\n", problems).music_volume, 20)
        << "the lines after bad ones are read";
}

TEST(SettingsFile, KeysThatCollideGoBackToTheirOwnUntilEachActionHasOne) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::pair<int, std::string>> reported;  // line, part of the message
        std::vector<std::pair<Action, const char*>> keys;   // what the actions get
    } cases[] = {
        {"a key another action has by default", "[keys]\nstatus = M\n",
         {{2, "M is already the key of auto-map; status keeps Q"}}, {{Action::Status, "Q"}, {Action::Automap, "M"}}},
        {"one key for two actions: the later line loses", "[keys]\nstatus = X\nshop = X\n",
         {{3, "X is already the key of status; shop keeps I"}}, {{Action::Status, "X"}, {Action::Shop, "I"}}},
        {"a loser's own key taken in turn", "[keys]\nstatus = I\nshop = M\n",
         {{2, "I is already the key of shop; status keeps Q"}, {3, "M is already the key of auto-map; shop keeps I"}},
         {{Action::Status, "Q"}, {Action::Shop, "I"}, {Action::Automap, "M"}}},
        {"a fair trade is no collision", "[keys]\nconfirm = Space\ncancel = Backspace\n",
         {}, {{Action::Confirm, "Space"}, {Action::Cancel, "Backspace"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<SettingsProblem> problems;
        HostSettings got = parse(c.text, problems);
        ASSERT_EQ(problems.size(), c.reported.size());
        for (size_t i = 0; i < problems.size(); ++i) {
            EXPECT_EQ(problems[i].line, c.reported[i].first);
            EXPECT_NE(problems[i].text.find(c.reported[i].second), std::string::npos) << problems[i].text;
        }
        for (auto& [action, name] : c.keys) EXPECT_EQ(platform::Key_Name(got.key(action)), name);
        for (int i = 0; i < platform::kActionCount; ++i)
            for (int j = i + 1; j < platform::kActionCount; ++j)
                if (got.keys[size_t(i)] != platform::kNoKey) {
                    EXPECT_NE(got.keys[size_t(i)], got.keys[size_t(j)]);
                }
    }
}

TEST(SettingsFile, WrittenSettingsReadBackTheSame) {
    HostSettings moved = platform::Default_Settings();
    moved.scale = 4;
    moved.fullscreen = true;
    moved.music_volume = 0;
    moved.effects_volume = 55;
    moved.key(Action::Status) = SDLK_SEMICOLON;
    moved.key(Action::Shop) = key("Keypad 8");
    moved.key(Action::Automap) = key("\"");
    moved.key(Action::Options) = key("#");
    moved.button(Action::Confirm) = button("B");
    moved.button(Action::Cancel) = button("A");
    moved.button(Action::Settings) = platform::kNoButton;
    moved.button(Action::Status) = button("LeftTrigger");
    moved.button(Action::Next) = platform::kNoButton;
    const std::string player = "; my settings\n[keys]\nstatus = Q   ; the usual\n[pad]\nGuide = save\n[mine]\ncolour = red\n";
    for (const HostSettings& s : {platform::Default_Settings(), moved})
        for (const std::string& old : {std::string(), player}) {
            std::vector<SettingsProblem> problems;
            std::string text = platform::Write_Settings(old, s);
            HostSettings back = parse(text, problems);
            EXPECT_TRUE(back == s) << text;
            size_t unknown = old.empty() ? 0 : 1;  // the player's [mine] section is kept, and reported
            EXPECT_EQ(problems.size(), unknown) << text;
        }
}

TEST(SettingsFile, WritingChangesOnlyTheValuesOfThePlayersLines) {
    const std::string old = "; my settings\n[window]\nscale = 2      ; big\nwidth = 9\n\n[keys]\nstatus = Q\n";
    HostSettings s = platform::Default_Settings();
    s.scale = 0;
    s.key(Action::Status) = key("F");
    std::string text = platform::Write_Settings(old, s);
    EXPECT_EQ(text.rfind("; my settings\n[window]\nscale = auto   ; big\nwidth = 9\nfullscreen = false\n\n[keys]\nstatus = F\n", 0), 0u)
        << text;
    EXPECT_NE(text.find("\n\n[sound]\nmusic_volume = 100\neffects_volume = 100\n"), std::string::npos)
        << "a missing section is added, after a blank line";
    EXPECT_NE(text.find("\nfast_forward = Grave\n"), std::string::npos) << "every key is listed";
    EXPECT_EQ(platform::Write_Settings("[window]\r\nscale = 2\r\n", s).find("[window]\r\nscale = auto\r\n"), 0u)
        << "CR LF stays CR LF";
    EXPECT_EQ(platform::Write_Settings("[window]\nscale = 2\nscale = 3\n", s).find("[window]\nscale = auto\nfullscreen = false\n\n"), 0u)
        << "a repeated line, which had no effect, goes";
}

TEST(SettingsFile, ThePathFollowsTheEnvironment) {
    struct Case { std::map<std::string, std::string> env; const char* path; } cases[] = {
        {{{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/p"}}, "/cfg/veldran/settings.ini"},
        {{{"XDG_CONFIG_HOME", "relative"}, {"HOME", "/home/p"}}, "/home/p/.config/veldran/settings.ini"},
        {{{"HOME", "/home/p"}}, "/home/p/.config/veldran/settings.ini"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        auto env = [&](const std::string& name) { auto it = c.env.find(name); return it == c.env.end() ? std::string() : it->second; };
        EXPECT_EQ(platform::Default_Settings_Path(env), c.path);
    }
}

struct SettingsFolder : ::testing::Test {
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("veldran-settings-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(SettingsFolder, AMissingFileIsNoErrorAndAnUnreadableOneIsSaidOnce) {
    std::string text;
    std::vector<std::string> messages;
    HostSettings s = platform::Load_Settings_File((dir / "none.ini").string(), text, messages);
    EXPECT_TRUE(s == platform::Default_Settings());
    EXPECT_TRUE(messages.empty());
    std::filesystem::create_directories(dir / "folder.ini");
    platform::Load_Settings_File((dir / "folder.ini").string(), text, messages);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("folder.ini: cannot be read; the default settings are used"), std::string::npos) << messages[0];

    std::ofstream((dir / "bad.ini").string()) << "[window]\nscale = huge\n";
    messages.clear();
    platform::Load_Settings_File((dir / "bad.ini").string(), text, messages);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind((dir / "bad.ini").string() + ":2: expected a scale", 0), 0u) << messages[0];
}

TEST_F(SettingsFolder, SavingMakesTheFoldersAndAFailureLeavesTheOldFile) {
    std::string error;
    std::string path = (dir / "config" / "veldran" / "settings.ini").string();
    ASSERT_TRUE(platform::Save_Settings_File(path, "[window]\nscale = 2\n", error)) << error;
    std::string text;
    std::vector<std::string> messages;
    EXPECT_EQ(platform::Load_Settings_File(path, text, messages).scale, 2);
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));

    // A file where the folder should be: nothing can be written, and the message says where.
    std::ofstream((dir / "blocked").string()) << "x";
    EXPECT_FALSE(platform::Save_Settings_File((dir / "blocked" / "settings.ini").string(), "x", error));
    EXPECT_NE(error.find("blocked"), std::string::npos) << error;
    // A folder in the file's place: the rename fails, the temporary file goes.
    std::filesystem::create_directories(dir / "taken.ini" / "inside");
    EXPECT_FALSE(platform::Save_Settings_File((dir / "taken.ini").string(), "x", error));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.ini" / "inside"));
    EXPECT_FALSE(std::filesystem::exists(dir / "taken.ini.new"));
}

}  // namespace
