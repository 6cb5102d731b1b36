// The scenario runner's grammar and state paths.
#include <gtest/gtest.h>

#include "shell/form1.h"
#include "core/game_state.h"
#include "shell/modules.h"
#include "runner/runner.h"

TEST(RunnerGrammar, ParsesEveryLineKind) {
    const char* script =
        "# comment\n\n"
        "wait 40\npress Enter\npress Left 200\ndown Up\nup Up\nclick Command9(0)\n"
        "type Opt_Name \"あ\\\"い\"\nuntil BattlePhase == 1 timeout 500\nexpect Chara(0).Name contains \"ジャ\"\n"
        "set Chara(0).HP 30\ncall Load_Record 6\ndump Tick Chara(0).HP\nshot /tmp/x.png\n";
    std::vector<ScriptLine> lines;
    std::string error;
    ASSERT_TRUE(Parse_Script(script, lines, error)) << error;
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0].ms, 40);
    EXPECT_EQ(lines[1].ms, 60);  // default key-up delay
    EXPECT_EQ(lines[2].ms, 200);
    EXPECT_EQ(lines[6].words[1], "あ\"い");
    EXPECT_EQ(lines[7].ms, 500);
    EXPECT_EQ(lines[8].words[2], "ジャ");
    EXPECT_EQ(lines[10].words.size(), 2u);
    EXPECT_EQ(lines[0].number, 3);
}

TEST(RunnerGrammar, MalformedLinesNameTheirLine) {
    const char* bad[] = {"wait", "wait -5", "press Foo", "until X ~ 3", "expect X == abc", "set X", "frobnicate",
                         "type Box \"open", "until X == 1 timeout", "wait 10 20"};
    for (const char* line : bad) {
        std::vector<ScriptLine> lines;
        std::string error;
        EXPECT_FALSE(Parse_Script(std::string("wait 1\n") + line, lines, error)) << line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}

TEST(RunnerGrammar, KeyNames) {
    const std::pair<const char*, int> keys[] = {{"Left", 37}, {"Down", 40}, {"Enter", 13}, {"Escape", 27},
                                                {"Space", 32}, {"Backspace", 8}, {"Tab", 9}, {"A", 65},
                                                {"Z", 90}, {"0", 48}, {"F1", 112}, {"F12", 123}, {"F13", 0}, {"a", 0}};
    for (auto [name, code] : keys) EXPECT_EQ(Key_Code_Of(name), code) << name;
}

struct RunnerPaths : ::testing::Test {
    void SetUp() override {
        Reset_All();
        Build_Form1();
    }
};

TEST_F(RunnerPaths, ReadsAndWritesStateAndControls) {
    std::string error;
    ASSERT_TRUE(Write_Path("Chara(0).HP", StateValue(int64_t(33)), error)) << error;
    EXPECT_EQ(Chara[0].HP, 33);
    ASSERT_TRUE(Write_Path("GameProgress.FloorEventDone(3)", StateValue(int64_t(1)), error)) << error;
    EXPECT_EQ(GameProgress.FloorEventDone[3], 1);
    ASSERT_TRUE(Write_Path("AutoMap(7,3,1)", StateValue(int64_t(1)), error)) << error;
    EXPECT_EQ(AutoMap(7, 3, 1), 1);
    StateValue v;
    ASSERT_TRUE(Read_Path("Command2(1).Caption", v, error)) << error;
    EXPECT_EQ(std::get<std::string>(v), "2番");
    ASSERT_TRUE(Read_Path("Init_Dialog.BackColor", v, error)) << error;
    EXPECT_EQ(std::get<int64_t>(v), 0x404040);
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
        bool result = !c.result;
        std::string actual, error;
        ASSERT_TRUE(Eval_Condition(c.path, c.op, c.want, result, actual, error)) << error;
        EXPECT_EQ(result, c.result) << c.path << " " << c.op;
    }
}
