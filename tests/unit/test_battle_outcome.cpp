// Victory, rewards and level-ups, defeat, and leaving the battle.
#include "sound/sound.h"
#include "status/status_model.h"
#include "test_battle_fixture.h"

using BattleOutcome = BattleTest;

TEST_F(BattleOutcome, ThreeLevelsAtOnceShowOneLine) {
    StatusRecord& h = Chara[0];
    h.Level = 1;
    h.Exp = 0;
    h.NextExp = h.NextExpBase = 10;
    h.MaxHP = h.HP = 50;
    Chara[1].Exp = 40;  // NextExp -30: three levels
    std::string text;
    Give_Rewards(text, 0);
    EXPECT_EQ(h.Level, 4);
    EXPECT_EQ(h.Exp, 40);
    EXPECT_EQ(h.NextExp, 13);
    EXPECT_EQ(Chara[1].Exp, 0);
    EXPECT_EQ(Count_Of(text, "はレベル"), 1);
    EXPECT_NE(text.find("ジャンヌはレベル1 + 3になった！\r\n"), std::string::npos) << text;
    std::string gains = "HP + " + std::to_string(GrowthHP) + "  WP + " + std::to_string(GrowthWP) + " OFE + " +
                        std::to_string(GrowthOfe) + "  DEF + " + std::to_string(GrowthDef) + "\r\n";
    EXPECT_NE(text.find(gains), std::string::npos) << text;
    EXPECT_GE(GrowthHP, 3 * 16);
    EXPECT_EQ(h.MaxHP, 50 + GrowthHP);
    EXPECT_EQ(h.HP, h.MaxHP);
    if (!LearnedSkills.empty()) { EXPECT_NE(text.find(LearnedSkills + "履修！ \r\n"), std::string::npos); }
    EXPECT_EQ(GameProgress.DefeatedFlags[2], -1);
}

TEST_F(BattleOutcome, LevelStopsAtOneHundred) {
    StatusRecord& h = Chara[0];
    h.Level = 99;
    h.NextExp = 5;
    Chara[1].Exp = 100000;
    std::string text;
    Give_Rewards(text, 0);
    EXPECT_EQ(h.Level, 100);
    EXPECT_EQ(h.NextExp, 0);
    EXPECT_NE(text.find("はレベル99 + 1になった！"), std::string::npos) << text;
    int exp = h.Exp;
    Chara[1].Exp = 500;
    text.clear();
    Give_Rewards(text, 0);
    EXPECT_EQ(h.Level, 100);
    EXPECT_EQ(h.NextExp, 0);
    EXPECT_EQ(h.Exp, exp + 500);
    EXPECT_EQ(text, "");
}

TEST_F(BattleOutcome, ExperienceAndMoneyAreCapped) {
    StatusRecord& h = Chara[0];
    h.Level = 100;
    h.Exp = 999999990;
    h.Money = 999999000;
    Chara[1].Exp = 100;
    Chara[1].Money = 5000;
    std::string text;
    Give_Rewards(text, 0);
    EXPECT_EQ(h.Exp, 999999999);
    EXPECT_EQ(h.Money, 999999999);
    EXPECT_EQ(Chara[1].Money, 999);
}

TEST_F(BattleOutcome, VictoryMessagesAndMusic) {
    Chara[1].Exp = 3;
    Chara[1].Money = 2;
    Chara[0].NextExp = 50;
    std::string text;
    Victory(text);
    EXPECT_NE(BattleLog.find("スライムをやっつけた！！\r\nけいけんち 3ポイント獲得\r\n"), std::string::npos) << BattleLog;
    EXPECT_NE(BattleLog.find("おかね 2えん 獲得\r\n"), std::string::npos);
    EXPECT_EQ(Chara[0].Money, 2);
    EXPECT_EQ(BgmNo, 3);
    EXPECT_EQ(MenuState, 80);
    EXPECT_EQ(BattlePhase, 80);
}

TEST_F(BattleOutcome, DefeatTakesHalfTheMoney) {
    struct Case { int money, stolen, left; };
    const Case cases[] = {{7, 3, 4}, {1, 0, 1}, {0, 0, 0}, {1000, 500, 500}};
    for (const Case& c : cases) {
        SetUp();
        Chara[0].Money = c.money;
        GameProgress.SceneActive = 1;
        SleepBlackout = 1;
        std::string text;
        Defeat(text);
        EXPECT_EQ(Chara[0].Money, c.left);
        EXPECT_NE(BattleLog.find("おかね " + std::to_string(c.stolen) + "えんを盗られた……\r\n"), std::string::npos)
            << BattleLog;
        EXPECT_NE(BattleLog.find("ジャンヌは　力尽きた……\r\n"), std::string::npos);
        EXPECT_EQ(GameProgress.SceneActive, 0);
        EXPECT_EQ(SleepBlackout, 0);
        EXPECT_EQ(MenuState, 80);
    }
}

TEST_F(BattleOutcome, LeavingAfterADefeatKeepsOneHpAndTheDueRegenerationForTheNextStep) {
    // The step that started the battle made the regeneration due; it is not paid on leaving.
    Chara[0].HP = 0;
    Chara[0].MaxHP = 50;
    GameProgress.RegenEvery = 7;
    GameProgress.RegenSteps = 7;
    BattlePhase = 100;
    Leave_Battle();
    EXPECT_EQ(Chara[0].HP, 1);
    EXPECT_EQ(GameProgress.RegenSteps, 7);
    EXPECT_NE(Fie_Status->Caption.find("HP:  1/ 50"), std::string::npos) << "the map's status is drawn";
}

TEST_F(BattleOutcome, LeavingRepairsAndReturnsToTheMap) {
    Chara[0].HP = -5;
    Chara[0].Burn = 3;
    Chara[0].OfeBonus = 9;
    Chara[1].Sleep = 2;
    SleepBlackout = 1;
    Timer1.Set_Enabled(true);
    Timer3.Set_Enabled(false);
    BattlePhase = 100;
    Leave_Battle();
    EXPECT_EQ(Chara[0].HP, 1);
    EXPECT_EQ(Chara[0].Burn, 0);
    EXPECT_EQ(Chara[0].OfeBonus, 0);
    EXPECT_EQ(Chara[1].Name, "兵士A");
    EXPECT_EQ(Chara[1].Sleep, 0);
    EXPECT_EQ(SleepBlackout, 0);
    EXPECT_EQ(BattlePhase, 0);
    EXPECT_EQ(BgmNo, 5);
    EXPECT_GE(GameProgress.EncounterLeft, 25);
    EXPECT_LE(GameProgress.EncounterLeft, 115);
    EXPECT_EQ(SkillCursor, 1);
    EXPECT_FALSE(Timer1.Enabled());
    EXPECT_TRUE(Timer3.Enabled());
    EXPECT_FALSE(waku->Visible);
    EXPECT_FALSE(mess->Visible);
    EXPECT_TRUE(Fie_Status->Visible);
    EXPECT_EQ(Fie_Status->Left, 232);
    EXPECT_EQ(waku->Top, 184);
    EXPECT_EQ(mess->Caption, "");
}
