// The settings file as a player writes it: good files, malformed lines (each reported once
// with its line and what was expected, its setting kept at the default), a missing file, and
// bindings that collide.  Writing keeps the player's text and reads back to the same settings.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "core/game_keys.h"
#include "platform/files.h"
#include "platform/settings/settings_file.h"
#include "platform/settings/settings_state.h"

using platform::Action;
using platform::HostSettings;
using platform::SettingsProblem;

namespace {

HostSettings parse(const std::string& text, std::vector<SettingsProblem>& problems) {
    return platform::Parse_Settings(text, problems);
}

// The result of the lookup is dereferenced without a check, here and in button(), so pass only
// names the lookup knows. A misspelt name in a test is not reported as a failed expectation.
platform::KeyId key(const char* name) { return *platform::Key_Named(name); }
platform::PadId button(const char* name) { return *platform::Button_Named(name); }

// Each case changes a copy of the defaults into what it expects, and the whole struct is compared.
// A setting the case does not mention is therefore checked too: it must have kept its default.
TEST(SettingsFile, GoodFilesAreReadAsWritten) {
    struct Case {
        const char* what;
        std::string text;
        std::function<void(HostSettings&)> expect;  // changes the defaults into what is expected
    } cases[] = {
        {"every section",
         "[window]\nscale = 3\nfullscreen = true\n[sound]\nmusic_volume = 40\neffects_volume = 0\n"
         "[keys]\nstatus = F\nup = W\n[pad]\na = cancel\nb = confirm\n",
         [](HostSettings& s) {
             s.scale = 3;
             s.fullscreen = true;
             s.music_volume = 40;
             s.effects_volume = 0;
             s.key(actions::Status) = key("F");
             s.key(actions::Up) = key("W");
             // The two binding sections run in opposite directions. In [keys] the action is on the
             // left (status = F), in [pad] the button is (a = cancel), while HostSettings stores
             // both by action.
             s.button(actions::Cancel) = button("a");
             s.button(actions::Confirm) = button("b");
         }},
        {"auto, other spellings of true, names in any case",
         "[Window]\nSCALE = Auto\nfullscreen = yes\n[KEYS]\nStatus = left shift\n",
         [](HostSettings& s) {
             // The scale is not changed here because auto is its default; the line only has to be
             // accepted in that spelling without a problem being reported.
             s.fullscreen = true;
             s.key(actions::Status) = key("Left Shift");
         }},
        {"comments, blanks, a byte order mark and CR LF line ends",
         "\xEF\xBB\xBF; mine\r\n\r\n# also mine\r\n[sound]\r\n  music_volume = 70   ; softer\r\n\teffects_volume=30 "
         "#x\r\n",
         [](HostSettings& s) {
             s.music_volume = 70;
             s.effects_volume = 30;
         }},
        {"names with blanks, a quoted semicolon, the key left of 1",
         "[keys]\nshop = Keypad 8\nautomap = \";\"\noptions = Grave\nfast_forward = F5\n",
         [](HostSettings& s) {
             s.key(actions::Shop) = key("Keypad 8");
             // The quotes are needed in the file: a bare semicolon would start a comment and leave
             // the value empty.
             s.key(actions::Automap) = SDLK_SEMICOLON;
             s.key(actions::Options) = platform::kGraveKey;
             // Grave is the default key of fast_forward, so giving it to options works only
             // because the same file moves fast_forward to F5. Without that line the two would
             // collide and options would keep its own key.
             s.key(actions::FastForward) = SDLK_F5;
         }},
        {"two actions trading their keys", "[keys]\nstatus = I\nshop = Q\n",
         [](HostSettings& s) {
             s.key(actions::Status) = key("I");
             s.key(actions::Shop) = key("Q");
         }},
        {"buttons taking other buttons' actions, names in any case", "[pad]\nguide = status\nDPadUP = shop\n",
         [](HostSettings& s) {
             s.button(actions::Status) = button("Guide");
             s.button(actions::Settings) = platform::kNoButton;  // its button plays status now
             s.button(actions::Shop) = button("DPadUp");
             // The same rule for the d-pad: a button plays one action, so DPadUp playing shop
             // leaves up without a button.
             s.button(actions::Up) = platform::kNoButton;
         }},
        {"the triggers, a button left unused", "[pad]\nLeftTrigger = settings\nRightTrigger = none\n",
         [](HostSettings& s) {
             s.button(actions::Settings) = button("LeftTrigger");
             // LeftTrigger plays next by default and goes to settings here, so next is left with
             // no button; RightTrigger = none does the same to fast_forward. An action holds one
             // button, so settings also leaves Guide.
             s.button(actions::Next) = platform::kNoButton;
             s.button(actions::FastForward) = platform::kNoButton;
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
        // The text after << is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(problems.empty()) << problems.front().line << ": " << problems.front().text;
    }
}

// Each text must give exactly one problem. A line that causes a second one, such as a setting
// below an unknown section, would fail the case even if the first report is right.
TEST(SettingsFile, EachMalformedLineIsReportedOnceAndItsSettingKeepsItsDefault) {
    struct Case {
        const char* text;
        // Counted from 1. For the unknown [video] section it is the header's line; the two
        // settings below it are skipped without reports of their own.
        int line;           // the line reported
        // Looked for anywhere in the message, so a case may give just the part that matters to it.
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
        {"[video]\nscale = 2\nmode = 3\n", 1,
         "expected the section [window], [sound], [game], [keys] or [pad], not [video]"},
        {"[game]\nlanguage = English!\n", 2, "expected a language (ja, en or auto), not \"English!\""},
        {"[game]\nspeech = en\n", 2, "expected language in [game], not speech"},
        {"[window\nscale = 2\n", 1, "expected a section such as [keys]"},
        {"[window]\nscale = 2\nscale = 3\n", 3, "scale is set twice in [window]; the first one holds"},
        {"[keys]\njump = J\n", 2,
         "expected an action (up, down, left, right, status, shop, automap, options, save, load, "
         "confirm, cancel, fast_forward) in [keys], not jump"},
        {"[keys]\nsettings = F2\n", 2, "(the settings open with F1)"},
        {"[keys]\nstatus = Qq\n", 2,
         "expected a key name as SDL writes it (Q, Return, Left Shift, Keypad 8, Grave), not \"Qq\"; status keeps Q"},
        {"[keys]\nstatus =\n", 2, "expected a key name as SDL writes it"},
        {"[keys]\nstatus = F1\n", 2, "F1 belongs to the window (F1 the settings, F12 screenshots); status keeps Q"},
        {"[keys]\nshop = F12\n", 2, "F12 belongs to the window"},
        {"[keys]\nshop = \"Keypad 8\n", 2, "expected the value's closing double quote"},
        {"[pad]\nz = confirm\n", 2,
         "expected a controller button (A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, "
         "LeftTrigger, RightTrigger, DPadUp, DPadDown, DPadLeft, DPadRight, Guide), not z"},
        {"[pad]\nLeftStick = status\n", 2, "expected a controller button"},
        {"[pad]\na = jump\n", 2,
         "expected an action (up, down, left, right, status, shop, automap, options, save, load, "
         "confirm, cancel, fast_forward, next, settings) or none, not \"jump\"; A keeps confirm"},
        {"[pad]\na = cancel\nA = status\n", 3, "A is set twice in [pad]; the first one holds"},
        {"[pad]\nx = shop\nGuide = shop\n", 3, "shop is already on X (line 2); the line is left out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<SettingsProblem> problems;
        HostSettings got = parse(c.text, problems);
        // An ASSERT, because problems[0] is read next. The second problem is shown only if there
        // is one, which keeps the index in range when the list is empty.
        ASSERT_EQ(problems.size(), 1u) << (problems.size() > 1 ? problems[1].text : "");
        EXPECT_EQ(problems[0].line, c.line);
        EXPECT_NE(problems[0].text.find(c.says), std::string::npos) << problems[0].text;
        // Whatever a bad line names keeps its default; the good lines around it still count.
        HostSettings defaults = platform::Default_Settings();
        // Scale and pad buttons are left out of these checks because good lines in some cases do
        // change them: scale = 2 followed by scale = 3 ends at 2, and a = cancel holds although
        // the line after it is refused. A new case must not change a key, a volume or fullscreen
        // with a good line.
        EXPECT_EQ(got.keys, defaults.keys);
        EXPECT_EQ(got.music_volume, 100);
        EXPECT_EQ(got.effects_volume, 100);
        EXPECT_FALSE(got.fullscreen);
    }
    // Two faults in one text, a scale out of range and an unknown section. The volume after them
    // must still arrive, so neither a bad line nor a skipped section may end the reading.
    std::vector<SettingsProblem> problems;
    EXPECT_EQ(parse("[window]\nscale = 9\nfullscreen = true\n[video]\nx=1\n[sound]\nmusic_volume = 20\n", problems).music_volume, 20)
        << "the lines after bad ones are read";
}

// Two rules decide who keeps a contested key. An action holding it by default, with no line moving
// it away, wins over a line asking for it; between two lines the earlier one wins. The loser goes
// back to its default, which can start another collision, so the check has to repeat until no key
// is shared.
TEST(SettingsFile, KeysThatCollideGoBackToTheirOwnUntilEachActionHasOne) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::pair<int, std::string>> reported;  // line, part of the message
        std::vector<std::pair<Action, const char*>> keys;   // what the actions get
    } cases[] = {
        {"a key another action has by default",
         "[keys]\nstatus = M\n",
         {{2, "M is already the key of automap; status keeps Q"}},
         {{actions::Status, "Q"}, {actions::Automap, "M"}}},
        {"one key for two actions: the later line loses",
         "[keys]\nstatus = X\nshop = X\n",
         {{3, "X is already the key of status; shop keeps I"}},
         {{actions::Status, "X"}, {actions::Shop, "I"}}},
        {"a loser's own key taken in turn",
         "[keys]\nstatus = I\nshop = M\n",
         {{2, "I is already the key of shop; status keeps Q"}, {3, "M is already the key of automap; shop keeps I"}},
         {{actions::Status, "Q"}, {actions::Shop, "I"}, {actions::Automap, "M"}}},
        {"a fair trade is no collision",
         "[keys]\nconfirm = Space\ncancel = Backspace\n",
         {},
         {{actions::Confirm, "Space"}, {actions::Cancel, "Backspace"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<SettingsProblem> problems;
        HostSettings got = parse(c.text, problems);
        // Both lists are indexed together below, so a difference in length has to stop the test
        // here.
        ASSERT_EQ(problems.size(), c.reported.size());
        for (size_t i = 0; i < problems.size(); ++i) {
            EXPECT_EQ(problems[i].line, c.reported[i].first);
            EXPECT_NE(problems[i].text.find(c.reported[i].second), std::string::npos) << problems[i].text;
        }
        for (auto& [action, name] : c.keys) EXPECT_EQ(platform::Key_Name(got.key(action)), name);
        // Compares every pair of actions, also those the case does not list, since a fallback
        // could land on the key of an action nobody mentioned. Actions without a key are passed
        // over: several of them may share kNoKey.
        for (int i = 0; i < platform::Action_Count(); ++i)
            for (int j = i + 1; j < platform::Action_Count(); ++j)
                if (got.keys[size_t(i)] != platform::kNoKey) {
                    EXPECT_NE(got.keys[size_t(i)], got.keys[size_t(j)]);
                }
    }
}

// Runs four rounds: the defaults and a heavily changed set, each written into an empty text and
// into a player's file. Reading the result must give the settings that were written, whatever the
// old text said.
TEST(SettingsFile, WrittenSettingsReadBackTheSame) {
    HostSettings moved = platform::Default_Settings();
    moved.scale = 4;
    moved.fullscreen = true;
    moved.music_volume = 0;
    moved.effects_volume = 55;
    // The semicolon, the double quote and the hash sign are the hard values for the writer:
    // unquoted they would be read as a comment or as the start of a quoted value.
    moved.key(actions::Status) = SDLK_SEMICOLON;
    moved.key(actions::Shop) = key("Keypad 8");
    moved.key(actions::Automap) = key("\"");
    moved.key(actions::Options) = key("#");
    moved.button(actions::Confirm) = button("B");
    moved.button(actions::Cancel) = button("A");
    moved.button(actions::Settings) = platform::kNoButton;
    moved.button(actions::Status) = button("LeftTrigger");
    // LeftTrigger is the button of next by default. With status on it next must have none, or the
    // settings would hold one button twice, which no file can express.
    moved.button(actions::Next) = platform::kNoButton;
    // The file puts save on Guide, which neither set of settings asks for. The writer has to
    // change that line as well, or save would read back with a button it should not have.
    const std::string player = "; my settings\n[keys]\nstatus = Q   ; the usual\n[pad]\nGuide = save\n[mine]\ncolour = red\n";
    for (const HostSettings& s : {platform::Default_Settings(), moved})
        for (const std::string& old : {std::string(), player}) {
            std::vector<SettingsProblem> problems;
            std::string text = platform::Write_Settings(old, s);
            // The text is parsed from scratch, so nothing but what was written can make the
            // comparison succeed.
            HostSettings back = parse(text, problems);
            EXPECT_TRUE(back == s) << text;
            size_t unknown = old.empty() ? 0 : 1;  // the player's [mine] section is kept, and reported
            EXPECT_EQ(problems.size(), unknown) << text;
        }
}

// Only lines whose setting differs are touched. The unknown width = 9 is nobody's setting and
// stays, as do the blank line and the comments.
TEST(SettingsFile, WritingChangesOnlyTheLinesOfTheChangedSettings) {
    const std::string old = "; my settings\n[window]\nscale = 2      ; big\nwidth = 9\n\n[keys]\nstatus = Q\n";
    HostSettings s = platform::Default_Settings();
    // Zero is how auto is stored; the file gets the word.
    s.scale = 0;
    s.key(actions::Status) = key("F");
    // The comment after the value keeps its column: "2" and six blanks become "auto" and three,
    // seven characters either way.
    EXPECT_EQ(platform::Write_Settings(old, s),
              "; my settings\n[window]\nscale = auto   ; big\nwidth = 9\n\n[keys]\nstatus = F\n");
    // The next write starts again from the old text, not from the last result, while s keeps
    // gathering changes. That is why the new scale and status show up a second time beside shop
    // and the volume.
    s.key(actions::Shop) = key("J");
    s.music_volume = 40;
    EXPECT_EQ(platform::Write_Settings(old, s),
              "; my settings\n[window]\nscale = auto   ; big\nwidth = 9\n\n[keys]\nstatus = F\nshop = "
              "J\n\n[sound]\nmusic_volume = 40\n")
        << "a changed setting no line names goes to its section, or a new section at the end";
    // rfind with position 0 tests how the text starts. The other changes in s add lines further
    // down, so only the beginning can be compared here.
    EXPECT_EQ(platform::Write_Settings("[window]\r\nscale = 2\r\n", s).rfind("[window]\r\nscale = auto\r\n", 0), 0u)
        << "CR LF stays CR LF";
    // An empty old text has no lines to keep, so the writer produces a full file, including
    // settings still at their defaults such as fast_forward and Guide.
    const std::string fresh = platform::Write_Settings("", s);
    EXPECT_NE(fresh.find("\nfast_forward = Grave\n"), std::string::npos) << "a new file lists every setting";
    EXPECT_NE(fresh.find("\nGuide = settings\n"), std::string::npos);
}

// Every line the player wrote stays exactly as written unless the game changed its setting:
// comments, blanks, line ends, a byte order mark, lines the game cannot read, repeated lines.
TEST(SettingsFile, AFileWrittenWithNothingChangedIsTheFileItself) {
    // These texts are compared byte for byte, so any tidying by the writer shows up: a line end
    // added, a name put in another case, a duplicate dropped.
    const std::string texts[] = {
        "",
        "[window]\nscale = 2",                                                   // no line end at the end
        "\xEF\xBB\xBF[sound]\r\nmusic_volume = 40\n\teffects_volume=3 # x\r\n",  // mixed line ends
        "[keys]\nstatus = ; was F\nshop = Keypad 8\nshop = J\n",                 // an empty value, a repeat
        "[keys]\nstatus = TheNewestSDLKey\n[pad]\na = jump\nA = cancel\n",       // values the game cannot use
        "[window\nscale = 3\n[sound]\n[video]\nx = 1\nstray line\n\n\n",
        "scale = 1\n[WINDOW]\nFullScreen = YES ; shouting\n",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        std::vector<SettingsProblem> problems;
        HostSettings s = parse(text, problems);
        if (text.empty()) continue;  // a new file: the template
        // Settings count as changed only against what this same text parses to. status =
        // TheNewestSDLKey parses to the default Q, and Q is what is asked for, so the unusable
        // value stays. Comparing with the text of the value instead would replace it with Q.
        EXPECT_EQ(platform::Write_Settings(text, s), text);
    }
}

// Each case parses the old text, changes the result, writes it over the old text and compares
// every byte. The result is then parsed again, because a text that looks right may still read back
// as other settings.
TEST(SettingsFile, TheWriterKeepsWhatThePlayerWroteAroundAChange) {
    struct Case {
        const char* what;
        std::string old;
        // Applied to what the old text parsed to, not to the defaults, so the writer sees just the
        // difference the case makes.
        std::function<void(HostSettings&)> change;
        // The X case shows why an untouched setting may need its line rewritten. At first status
        // holds X and shop, which lost it, has I. Once status moves to Z, the line shop = X would
        // no longer collide and would read back as X, so it has to become shop = I. In the quote
        // case, the value's closing quote is neither the first after the opening one nor the last
        // on the line.
        std::string written;
    } cases[] = {
        {"an empty value before a comment gets a blank before the comment", "[keys]\nstatus = ; was F\n",
         [](HostSettings& s) { s.key(actions::Status) = key("F"); }, "[keys]\nstatus = F ; was F\n"},
        {"a quoted value before a comment", "[keys]\nautomap = \";\";semicolon\n",
         [](HostSettings& s) { s.key(actions::Automap) = key("K"); }, "[keys]\nautomap = K ;semicolon\n"},
        {"a broken section's lines stay where they are, the setting goes to a section of its own",
         "[window]\nscale = 2\n[sound\nmusic_volume = 50\nscale = 3\n", [](HostSettings& s) { s.music_volume = 40; },
         "[window]\nscale = 2\n[sound\nmusic_volume = 50\nscale = 3\n\n[sound]\nmusic_volume = 40\n"},
        {"a value the game cannot use stays while its setting is unchanged",
         "[keys]\nstatus = TheNewestSDLKey\nshop = I\n", [](HostSettings& s) { s.key(actions::Shop) = key("J"); },
         "[keys]\nstatus = TheNewestSDLKey\nshop = J\n"},
        {"a malformed line of a changed setting takes the value", "[keys]\nshop = \"Keypad 8\n",
         [](HostSettings& s) { s.key(actions::Shop) = key("J"); }, "[keys]\nshop = J\n"},
        {"the first of two lines is the one that counts", "[window]\nscale = 2\nscale = 3\n",
         [](HostSettings& s) { s.scale = 4; }, "[window]\nscale = 4\nscale = 3\n"},
        {"a line that held a key another line lost is written too: its key moved away",
         "[keys]\nstatus = X\nshop = X\n", [](HostSettings& s) { s.key(actions::Status) = key("Z"); },
         "[keys]\nstatus = Z\nshop = I\n"},
        {"a quoted value before a comment that holds quotes (found by the fuzz harness)",
         "[keys]\nstatus = ; was \"F\"\n", [](HostSettings& s) { s.key(actions::Status) = key("\""); },
         "[keys]\nstatus = \"\"\" ; was \"F\"\n"},
        {"a last line ending in a lone CR keeps it as its line end (found by the fuzz harness)",
         "[keys]\nstatus = Q\nne\r", [](HostSettings& s) { s.music_volume = 40; },
         "[keys]\nstatus = Q\nne\r\n\n[sound]\nmusic_volume = 40\n"},
        {"a last line without its end", "[window]\nfullscreen = true",
         [](HostSettings& s) {
             s.fullscreen = false;
             // No line names scale, so it is added below fullscreen. The old last line has no line
             // end and must be given one first, or both settings would run together on one line.
             s.scale = 2;
         },
         "[window]\nfullscreen = false\nscale = 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<SettingsProblem> problems;
        HostSettings s = parse(c.old, problems);
        c.change(s);
        std::string text = platform::Write_Settings(c.old, s);
        EXPECT_EQ(text, c.written);
        // Some old texts are malformed on purpose and leave problems behind, and part of them is
        // still in the new text. Only the settings are compared, not the reports.
        problems.clear();
        EXPECT_TRUE(parse(text, problems) == s) << "it reads back as written";
    }
}
// A relative XDG_CONFIG_HOME is passed over in favour of HOME; with neither variable set there is
// no path at all.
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

// Gives each test an empty folder of its own, with helpers that take names relative to it. The
// folder goes away with everything in it after the test.
struct SettingsFolder : ::testing::Test {
    void SetUp() override {
        // The process id keeps test programs running at the same time apart. Removing the folder
        // first clears what an aborted run with the same id may have left.
        dir = std::filesystem::temp_directory_path() / ("veldran-settings-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    void write(const std::string& name, const std::string& text) const {
        // Replaces the whole file. The temporary stream closes at the end of the statement, so the
        // text is on its way to the file system before the caller loads it; binary mode keeps line
        // ends as given.
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    // A file that cannot be read becomes a text no test expects, so it fails as a plain mismatch.
    std::string read(const std::string& name) const { return platform::Read_File(path(name)).value_or("<unreadable>"); }
    std::filesystem::path dir;
};

TEST_F(SettingsFolder, AMissingFileIsNoErrorAndAMalformedLineIsSaidWithItsLine) {
    platform::SettingsFile none = platform::Load_Settings_File(path("none.ini"));
    EXPECT_TRUE(none.settings == platform::Default_Settings());
    EXPECT_TRUE(none.messages.empty());
    // not_writable holds the reason for refusing to write; empty means that saving is allowed.
    EXPECT_EQ(none.not_writable, "") << "a missing file may be made";

    write("bad.ini", "[window]\nscale = huge\n");
    platform::SettingsFile bad = platform::Load_Settings_File(path("bad.ini"));
    ASSERT_EQ(bad.messages.size(), 1u);
    // The message has to begin with the path and the line number, not merely contain them.
    EXPECT_EQ(bad.messages[0].rfind(path("bad.ini") + ":2: expected a scale", 0), 0u) << bad.messages[0];
    EXPECT_EQ(bad.text, "[window]\nscale = huge\n");
    // A malformed line does not lock the file. Its raw text is kept, so a later save can leave
    // that line as the player wrote it.
    EXPECT_EQ(bad.not_writable, "");
}

// What is not a plain file is not read (a FIFO would hang the start, /dev/zero would fill the
// memory) and never written over (a device node as root would become a plain file; a file that
// could not be read would lose what the player wrote in it).
TEST_F(SettingsFolder, AFileThatCannotBeReadIsSaidOnceAndNeverWrittenOver) {
    std::filesystem::create_directories(dir / "folder.ini");
    ASSERT_EQ(::mkfifo(path("fifo.ini").c_str(), 0600), 0);
    {
        // Seeking to the limit and writing one byte makes the file exactly one byte too long
        // without writing the gap. The valid scale = 2 at the front is a trap: code that read only
        // the first part would return it in place of the defaults. The inner block closes the
        // stream before the file is loaded.
        std::ofstream big(dir / "big.ini");
        big << "[window]\nscale = 2\n";
        big.seekp(std::streamoff(platform::kSettingsLimit));
        big << "\n";
    }
    struct Case {
        std::string path;
        const char* says;
    } cases[] = {
        {path("folder.ini"), "is a directory, not a file"},
        {path("fifo.ini"), "is a FIFO (a named pipe), not a file"},
        {"/dev/zero", "is a device, not a file"},
        {path("big.ini"), "longer than the 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        platform::SettingsFile file = platform::Load_Settings_File(c.path);
        ASSERT_EQ(file.messages.size(), 1u);
        // Checks that the message starts with the path and a colon and blank, with no line number,
        // as the fault is in the file and not in a line. The rest is compared with itself.
        EXPECT_EQ(file.messages[0], c.path + ": " + file.messages[0].substr(c.path.size() + 2));
        EXPECT_NE(file.messages[0].find(c.says), std::string::npos) << file.messages[0];
        EXPECT_NE(file.messages[0].find("the default settings are used and the file is not written"),
                  std::string::npos);
        EXPECT_TRUE(file.settings == platform::Default_Settings());
        EXPECT_NE(file.not_writable.find("it is left as it is"), std::string::npos) << file.not_writable;
    }
    // The run that could not read it refuses to write it, and says why.
    HostSettings s = platform::Default_Settings();
    platform::SettingsFile big = platform::Load_Settings_File(path("big.ini"));
    // Save_Settings takes no path, so it works on what Use_Settings put in place. The reason from
    // loading has to be passed along here for the save to know that it must refuse.
    platform::Use_Settings(s, s, path("big.ini"), big.text, big.not_writable);
    s.music_volume = 10;
    platform::Change_Settings(s);
    std::string error;
    EXPECT_FALSE(platform::Save_Settings(error));
    EXPECT_NE(error.find("big.ini is"), std::string::npos) << error;
    // Still one byte over the limit, so the refused save did not cut or replace the file.
    EXPECT_EQ(std::filesystem::file_size(dir / "big.ini"), platform::kSettingsLimit + 1);
    // The settings in use outlive this test, so they are taken off the path in a folder that is
    // about to be deleted.
    platform::Use_Settings(s, s, "", "");
}

TEST_F(SettingsFolder, SavingMakesTheFoldersWritesThroughALinkAndAFailureLeavesTheOldFile) {
    std::string error;
    std::string nested = path("config/veldran/settings.ini");
    ASSERT_TRUE(platform::Save_Settings_File(nested, "[window]\nscale = 2\n", error)) << error;
    EXPECT_EQ(platform::Load_Settings_File(nested).settings.scale, 2);
    // The iterator leaves out only the entries for the folder itself and its parent, so a hidden
    // leftover would be counted as well.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "config" / "veldran"), {}), 1)
        << "no temporary is left";

    // A settings file kept in a dotfiles folder and linked into place: the real file changes.
    std::filesystem::create_directories(dir / "dotfiles");
    write("dotfiles/settings.ini", "; mine\n");
    std::filesystem::create_symlink(dir / "dotfiles" / "settings.ini", dir / "linked.ini");
    ASSERT_TRUE(platform::Save_Settings_File(path("linked.ini"), "; mine\n[sound]\nmusic_volume = 5\n", error))
        << error;
    // Renaming a new file over the link would replace the link and leave the real file stale, so
    // both the link and its target are checked.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "linked.ini"));
    EXPECT_EQ(read("dotfiles/settings.ini"), "; mine\n[sound]\nmusic_volume = 5\n");

    // A file where the folder should be: nothing can be written, and the message says where.
    write("blocked", "x");
    EXPECT_FALSE(platform::Save_Settings_File(path("blocked/settings.ini"), "x", error));
    EXPECT_NE(error.find("blocked"), std::string::npos) << error;
    // A folder in the file's place, a FIFO, a device: left as they are.
    std::filesystem::create_directories(dir / "taken.ini" / "inside");
    EXPECT_FALSE(platform::Save_Settings_File(path("taken.ini"), "x", error));
    // The folder inside shows that the contents survived too, not just the name.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.ini" / "inside"));
    ASSERT_EQ(::mkfifo(path("fifo.ini").c_str(), 0600), 0);
    // Opening a FIFO for writing waits for a reader, and there is none here, so its type has to be
    // noticed before any such open or the test would hang.
    EXPECT_FALSE(platform::Save_Settings_File(path("fifo.ini"), "x", error));
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo.ini"));
    // For an ordinary user mknod fails and the device checks are skipped. Root is the case that
    // matters: permissions would not stop it from writing, so the refusal must come from the
    // file's type.
    if (::mknod(path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {  // root only, as /dev/null was
        EXPECT_FALSE(platform::Save_Settings_File(path("null"), "x", error));
        EXPECT_TRUE(std::filesystem::is_character_file(dir / "null"));
        EXPECT_NE(error.find("is a device, not a file; it is left as it is"), std::string::npos) << error;
    }
}

// Two games, or the player's editor, change the file while a game runs: the game writes its own
// changes over the file as it is now, and the other changes stay.
TEST_F(SettingsFolder, AFileChangedMeanwhileKeepsItsChangesUnderThisRunsOnes) {
    const std::string at_start = "[sound]\nmusic_volume = 80\neffects_volume = 80\n";
    write("s.ini", at_start);
    // The update carries three things: the text last seen, the settings read from it and the
    // settings wanted. What differs between the last two is this run's change; everything else
    // gives way to the file as it is now.
    platform::SettingsUpdate update;
    update.text = at_start;
    update.read = platform::Load_Settings_File(path("s.ini")).settings;
    update.wanted = update.read;
    update.wanted.music_volume = 20;  // this run's change
    write("s.ini", "; edited\n[sound]\nmusic_volume = 80\neffects_volume = 30\n[keys]\nstatus = F\n");
    std::string error;
    // Traced through: music was read as 80 and is wanted at 20, so 20 is written. Effects were
    // read and wanted at 80, so the 30 now in the file stays, and so does status = F.
    ASSERT_TRUE(platform::Update_Settings_File(path("s.ini"), update, error)) << error;
    EXPECT_TRUE(update.merged);
    EXPECT_EQ(read("s.ini"), "; edited\n[sound]\nmusic_volume = 20\neffects_volume = 30\n[keys]\nstatus = F\n");
    // A successful update also brings the struct up to date with the merged file. Otherwise the
    // next update would take the other side's 30 and F for changes to undo.
    EXPECT_EQ(update.text, read("s.ini"));
    EXPECT_EQ(update.wanted.effects_volume, 30);
    EXPECT_EQ(update.wanted.key(actions::Status), key("F"));

    // Another game writing it just now: this one waits for it, then gives up and says so.
    int other = ::open(path(".veldran-write.lock").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    update.wanted.music_volume = 60;
    EXPECT_FALSE(platform::Update_Settings_File(path("s.ini"), update, error));
    EXPECT_NE(error.find("another VELDRAN is changing the files in"), std::string::npos) << error;
    // Giving up must leave the earlier value in place, with nothing half written.
    EXPECT_NE(read("s.ini").find("music_volume = 20"), std::string::npos);
    ::close(other);
    // Closing the descriptor has released the lock. The same update is tried again and still wants
    // 60, so a failed attempt does not lose the change. Nobody else touched the file since the
    // last success, hence no merge.
    ASSERT_TRUE(platform::Update_Settings_File(path("s.ini"), update, error)) << error;
    EXPECT_FALSE(update.merged);
    EXPECT_NE(read("s.ini").find("music_volume = 60"), std::string::npos);
}

}  // namespace
