// The scenario runner's grammar and state paths.
#include <gtest/gtest.h>

#include <filesystem>

#include "game_test.h"
#include "persist_fixture.h"
#include "shell/form1.h"
#include "core/auto_map.h"
#include "core/progress_record.h"
#include "core/status_record.h"
#include "shell/modules.h"
#include "platform/files.h"
#include "platform/text.h"
#include "run_in_child.h"
#include "runner/runner.h"

// Exercises the runner at three levels: parsing a script into commands, reading and writing state
// by path, and whole runs judged by exit code and error text. The parser takes the complete
// script, turns each command into one alternative of a variant, and keeps its line number and
// place for messages. The path tests work inside this process on the game state the fixture
// prepares. Whole scripts run in a child process instead, so neither their changes nor a crash
// reach the test.
TEST(RunnerGrammar, ParsesEveryLineKind) {
    const char* script =
        "# comment\n\n"
        "wait 40\npress Enter\npress Left 200\ndown Up\nup Up\nclick Command9(0)\n"
        "type Opt_Name \"あ\\\"い\"\nuntil BattlePhase == 1 timeout 500\nexpect Chara(0).Name contains \"ジャ\"\n"
        "set Chara(0).HP 30\ncall Load_Record 6\ndump Tick Chara(0).HP\nshot /tmp/x.png\n";
    std::vector<ScriptLine> lines;
    std::string error;
    ASSERT_TRUE(Parse_Script(script, lines, error)) << error;
    // The comment and the blank line give no entry, so index 0 is the wait and index 12 is the
    // shot.
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(std::get<script::Wait>(lines[0].command).ms, 40);
    EXPECT_EQ(std::get<script::Key>(lines[1].command).release_ms, 60);  // default key-up delay
    EXPECT_EQ(std::get<script::Key>(lines[2].command).release_ms, 200);
    // An escaped quote does not end the text: the backslash is dropped and the quote stays.
    EXPECT_EQ(std::get<script::Type>(lines[6].command).text, "あ\"い");
    EXPECT_EQ(std::get<script::Until>(lines[7].command).timeout_ms, 500);
    EXPECT_EQ(std::get<script::Expect>(lines[8].command).condition.value.text, "ジャ");
    EXPECT_EQ(std::get<script::Call>(lines[10].command).proc, "Load_Record");
    EXPECT_EQ(std::get<script::Call>(lines[10].command).args, std::vector<std::string>{"6"});
    EXPECT_EQ(lines[0].number, 3);
}

TEST(RunnerGrammar, MalformedLinesNameTheirLine) {
    // 2147483648 is one more than a signed 32-bit number can hold, so it tries the exact edge. The
    // 20-digit numbers do not fit 64 bits either, so the conversion itself has to report the
    // overflow and must not wrap.
    const char* bad[] = {"wait", "wait -5", "press Foo", "until X ~ 3", "expect X == abc", "set X", "frobnicate",
                         "type Box \"open", "until X == 1 timeout", "wait 10 20",
                         // numbers too big for their field
                         "wait 99999999999999999999", "wait 2147483648", "press Left 99999999999",
                         "until X == 1 timeout 3000000000", "set Chara(0).HP 99999999999999999999",
                         "expect Chara(0).HP == -99999999999999999999", "include"};
    for (const char* line : bad) {
        std::vector<ScriptLine> lines;
        std::string error;
        // A good line is put in front of each bad one, so the message has to name the real line,
        // 2, and cannot pass by naming the first.
        EXPECT_FALSE(Parse_Script(std::string("wait 1\n") + line, lines, error)) << line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}

// `include FILE` splices the lines of FILE in, found beside the including script; its lines are
// named by both places.
TEST(RunnerGrammar, IncludedLinesRunInPlaceAndNameTheirFile) {
    fixture::ScratchFolder folder;
    std::filesystem::create_directories(folder.dir / "lib");
    // The inner name is written without lib/, because it is looked up beside start.vscn and not
    // beside the outer script.
    folder.write("lib/start.vscn", "# a prelude\nwait 5\ninclude inner.vscn\n");
    // The three bytes of the mark have to be dropped in an included file too, or they would stick
    // to the word set and the command would not be known.
    folder.write("lib/inner.vscn", "\xEF\xBB\xBFset Chara(0).HP 7\n");  // saved with a byte-order mark
    folder.write("lib/bad.vscn", "wait\n");
    folder.write("lib/self.vscn", "include self.vscn\n");
    const std::string dir = folder.dir.string();
    std::vector<ScriptLine> lines;
    std::string error;
    // The script is given as text and has no file of its own, so dir tells where its includes are
    // looked up.
    ASSERT_TRUE(Parse_Script("wait 1\ninclude lib/start.vscn\nwait 2\n", lines, error, dir)) << error;
    // The order is wait 1, wait 5, set, wait 2: the comment and the include lines leave no entries
    // of their own.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(std::get<script::Wait>(lines[1].command).ms, 5);
    EXPECT_EQ(std::get<script::Set>(lines[2].command).path, "Chara(0).HP");
    EXPECT_EQ(lines[2].where, "script line 2, start.vscn line 3, inner.vscn line 1");
    EXPECT_EQ(lines[2].number, 2) << "an included line counts as the include line of the script";
    EXPECT_EQ(std::get<script::Wait>(lines[3].command).ms, 2);
    struct Case { const char* script; const char* says; };
    // A file that includes itself would never come to an end, so the limit on the depth is what
    // stops the last case.
    const Case bad[] = {{"include lib/bad.vscn\n", "script line 1, bad.vscn line 1: the wait is missing"},
                        {"include lib/missing.vscn\n", "cannot read the included file"},
                        {"include lib/self.vscn\n", "includes nest deeper than 8 files"}};
    for (const Case& c : bad) {
        lines.clear();
        EXPECT_FALSE(Parse_Script(c.script, lines, error, dir)) << c.script;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(RunnerGrammar, KeyNames) {
    // Names are case-sensitive, and 0 means there is no such key: A gives 65 but a gives 0, and
    // after F12 at 123 the name F13 gives 0.
    const std::pair<const char*, int> keys[] = {{"Left", 37}, {"Down", 40}, {"Enter", 13}, {"Escape", 27},
                                                {"Space", 32}, {"Backspace", 8}, {"Tab", 9}, {"A", 65},
                                                {"Z", 90}, {"0", 48}, {"F1", 112}, {"F12", 123}, {"F13", 0}, {"a", 0}};
    for (auto [name, code] : keys) EXPECT_EQ(Key_Code_Of(name), code) << name;
}

using RunnerPaths = test_support::GameTest;

TEST_F(RunnerPaths, ReadsAndWritesStateAndControls) {
    std::string error;
    ASSERT_TRUE(Write_Path("Chara(0).HP", StateValue(int64_t(33)), error)) << error;
    EXPECT_EQ(Chara[0].HP, 33);
    ASSERT_TRUE(Write_Path("GameProgress.FloorEventDone(3)", StateValue(int64_t(1)), error)) << error;
    EXPECT_EQ(GameProgress.FloorEventDone[3], 1);
    ASSERT_TRUE(Write_Path("AutoMap(7,3,1)", StateValue(int64_t(1)), error)) << error;
    EXPECT_EQ(AutoMap(7, 3, 1), 1);
    // A value holds either a 64-bit number or a text, and std::get throws if asked for the other
    // one. A caption is read as a text and a colour as a number.
    StateValue v;
    ASSERT_TRUE(Read_Path("Command2(1).Caption", v, error)) << error;
    EXPECT_EQ(std::get<std::string>(v), "2番");
    ASSERT_TRUE(Read_Path("Init_Dialog.BackColor", v, error)) << error;
    EXPECT_EQ(std::get<int64_t>(v), 0x404040);
    // The three refusals differ in kind: an index outside 0..1, a name that leads nowhere, and a
    // text offered to a number field.
    EXPECT_FALSE(Read_Path("Chara(2).HP", v, error));
    EXPECT_FALSE(Read_Path("NoSuchThing", v, error));
    EXPECT_FALSE(Write_Path("Chara(0).HP", StateValue(std::string("x")), error));
}

TEST_F(RunnerPaths, ConditionsCompareNumbersAndTexts) {
    Chara[0].HP = 30;
    Chara[0].Name = "ジャンヌ";
    struct Case { const char* path; const char* op; StateValue want; bool result; };
    const Case cases[] = {
        {"Chara(0).HP", "==", int64_t(30), true}, {"Chara(0).HP", "<", int64_t(30), false},
        {"Chara(0).HP", ">=", int64_t(30), true}, {"Chara(0).HP", "!=", int64_t(31), true},
        {"Chara(0).Name", "contains", std::string("ャン"), true},
        {"Chara(0).Name", "==", std::string("ジャンヌ"), true}};
    for (const Case& c : cases) {
        // The result starts as the opposite of what is wanted, so an evaluation that leaves it
        // unset fails the check. The return value says only whether the condition could be
        // evaluated: 30 < 30 returns true and sets the result to false.
        bool result = !c.result;
        std::string actual, error;
        ASSERT_TRUE(Eval_Condition(c.path, c.op, c.want, result, actual, error)) << error;
        EXPECT_EQ(result, c.result) << c.path << " " << c.op;
    }
}

// How a run ends, by what its script does: 0 at the end, 1 for a failed check or a bad value or
// a refused call (stderr says which), 2 for a malformed line.
TEST(RunnerExits, ByWhatTheScriptDoes) {
    fixture::Use_Game_Folder();
    std::string font_error;
    ASSERT_TRUE(platform::Init_Fonts(font_error)) << font_error;
    struct Case { const char* script; int code; const char* says; };
    // Numbers are tried one past the range of their field: 32 bits for HP, 16 bits for a flag, one
    // byte for a map cell. The index 99999999999 can still be read and is out of range, while the
    // 20-digit one cannot, so the whole path is unknown. Writing to /dev/full fails although it
    // can be opened, which tries the write itself. In the until cases the wait leaves the clock at
    // 100 and the timeout ends at 400, where >= 400 holds and >= 401 does not.
    const Case cases[] = {
        {"set Chara(0).HP 2147483647\nexpect Chara(0).HP == 2147483647\n", 0, ""},
        {"set Chara(0).HP 2147483648\n", 1, "does not fit (-2147483648..2147483647)"},
        {"set GameProgress.DefeatedFlags(3) -32769\n", 1, "does not fit (-32768..32767)"},
        {"set AutoMap(1,1,1) 256\n", 1, "does not fit (0..255)"},
        {"set Chara(0).HP \"many\"\n", 1, "a number is expected"},
        {"expect Chara(99999999999).HP == 1\n", 1, "index 99999999999 is outside 0..1"},
        {"expect Chara(99999999999999999999).HP == 1\n", 1, "unknown state path"},
        {"set Timer5.Enabled 0\ncall Load_Record\n", 1, "Load_Record takes 1 argument, not 0"},
        {"set Timer5.Enabled 0\ncall Load_Record 99999999999\n", 1, "argument 1: 99999999999 does not fit"},
        {"set Timer5.Enabled 0\ncall Load_Record six\n", 1, "argument 1 must be a whole number, not \"six\""},
        {"set Timer5.Enabled 0\ncall Load_Picture\n", 1, "Load_Picture takes 4 to 5 arguments, not 0"},
        {"set Timer5.Enabled 0\ncall Load_Picture 40 6 650 4\n", 1, "the picture buffers are not made yet"},
        {"set Timer5.Enabled 0\ncall Opening_Step\n", 1, "Opening_Step cannot run yet"},
        {"set Timer5.Enabled 0\ncall Draw_Battle_Status\n", 1, "Draw_Battle_Status cannot run yet"},
        {"set Timer5.Enabled 0\ncall Attack_Damage 2\n", 1, "must be 0 (the heroine) or 1 (the enemy)"},
        {"wait 99999999999999999999\n", 2, "is more than 2147483647 ms"},
        // dump: every path read, or the line fails; shot: a picture written whole, or it fails.
        {"set Timer5.Enabled 0\ndump Tick Chara(0).HP\n", 0, ""},
        {"set Timer5.Enabled 0\ndump\n", 0, ""},
        {"set Timer5.Enabled 0\ndump Tick No.Such.Path\n", 1, "unknown state path"},
        {"set Timer5.Enabled 0\ndump Chara(2).HP\n", 1, "index 2 is outside 0..1"},
        {"set Timer5.Enabled 0\nshot /dev/full\n", 1, "cannot write /dev/full: No space left on device"},
        {"set Timer5.Enabled 0\nshot /no/such/folder/x.png\n", 1, "cannot write /no/such/folder/x.png"},
        // A script saved with a byte-order mark runs as without it.
        {"\xEF\xBB\xBFset Timer5.Enabled 0\nexpect Timer5.Enabled == 0\n", 0, ""},
        // An until looks a last time when its timeout is over, and not after.
        {"set Timer5.Enabled 0\nwait 100\nuntil Tick >= 400 timeout 300\n", 0, ""},
        {"set Timer5.Enabled 0\nwait 100\nuntil Tick >= 401 timeout 300\n", 1, "timed out after 300 ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Each script gets a child of its own, so what one case sets is not there for the next.
        ChildRun run = Run_In_Child(c.script);
        // The code is a signal number if the child was killed and an exit status if it exited, so
        // this has to be settled before the code is compared.
        ASSERT_TRUE(run.exited) << c.script << "ended by signal " << run.code;
        EXPECT_EQ(run.code, c.code) << c.script << run.stderr_text;
        EXPECT_NE(run.stderr_text.find(c.says), std::string::npos) << c.script << run.stderr_text;
    }
}
