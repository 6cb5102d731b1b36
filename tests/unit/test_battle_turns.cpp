// Turns: combos, the enemy's choice, knocked-out enemies, ailments and turn chaining.
#include "core/fixed_rolls.h"
#include "core/wait.h"
#include "core/battle_menu.h"
#include "core/battle_phase.h"
#include "core/status_record.h"
#include "platform/clock.h"
#include "test_battle_fixture.h"

using BattleTurns = BattleTest;

namespace {

// Her 999 HP outlast the blows of 1 in all the turns run here, and an enemy without skills makes
// the attack lines in the log countable. Call it before setting what a test needs, as it
// overwrites her HP and the enemy's Ofe and skills.
void Harmless_Enemy() {
    Chara[1].Ofe = 0;           // every blow does the minimum of 1
    Chara[1].SkillList = "";    // so it always attacks
    Chara[0].HP = Chara[0].MaxHP = 999;
}

}  // namespace

TEST_F(BattleTurns, ComboRepeatsOnlyAttacks) {
    Harmless_Enemy();
    Chara[0].Attacks = 3;       // three actions... but a defend cancels the rest
    // Command 2 is to defend.
    Chara[0].Command = 2;
    Chara[1].Attacks = 2;       // two attacks, a third with the combo chance
    BattlePhase = kPhaseRound;
    Run_Turn();
    EXPECT_EQ(Count_Of(BattleLog, "ジャンヌは身を固めた！"), 1);
    int attacks = Count_Of(BattleLog, "スライムのこうげき！");
    // The third attack depends on an unpinned roll, so either count is right; the checks after it
    // are tied to the number that really happened.
    EXPECT_GE(attacks, 2);
    EXPECT_LE(attacks, 3);
    // The combo line announces a repeat, so the first attack has none: 3 attacks give 2 lines.
    EXPECT_EQ(Count_Of(BattleLog, "れんぞくこうげき！！"), attacks - 1);
    EXPECT_EQ(Count_Of(BattleLog, "パワーは"), attacks);
    EXPECT_EQ(TurnCount, 1);
    EXPECT_EQ(MenuState, kMenuCommands);
    EXPECT_EQ(BattlePhase, kPhaseWaitCommand);
    EXPECT_EQ(Command9[0]->Caption, "こうげき");
}

TEST_F(BattleTurns, EnemyWithNoAttacksActsOnceEvenWithACombo) {
    Harmless_Enemy();
    Chara[0].Command = 2;
    Chara[1].Attacks = 0;
    // The combo is a matter of chance, so one turn could pass by luck. The log is cleared each
    // time so that the counts are for one turn.
    for (int turn = 0; turn < 15; ++turn) {
        BattleLog.clear();
        BattlePhase = kPhaseRound;
        Run_Turn();
        EXPECT_EQ(Count_Of(BattleLog, "スライムのこうげき！"), 1);
        EXPECT_EQ(Count_Of(BattleLog, "れんぞくこうげき！！"), 0);
    }
}

// The boost is half of Def, 8 / 2 = 4. It comes off before the next action is carried out, so
// defending twice gives 4 again and not 8, and any other action leaves 0.
TEST_F(BattleTurns, DefendBoostIsTakenBackAtTheNextAction) {
    Harmless_Enemy();
    Chara[0].Def = 8;
    Chara[0].Command = 2;
    BattlePhase = kPhaseRound;
    Run_Turn();
    EXPECT_EQ(Chara[0].DefBonus, 4);
    Chara[0].Command = 2;
    Run_Turn();
    EXPECT_EQ(Chara[0].DefBonus, 4) << "removed, then raised again";
    Chara[0].Command = 3;
    // A successful escape would end the battle, and the turn could not be counted as a normal
    // third one.
    BossBattle = 1;  // the escape always fails
    Run_Turn();
    EXPECT_EQ(Chara[0].DefBonus, 0);
    EXPECT_EQ(TurnCount, 3);
}

TEST_F(BattleTurns, KnockedOutEnemyTakesNoAction) {
    // Nothing to gain, so no level-up lines or page waits come into the victory.
    Chara[1].Exp = 0;
    Chara[0].Command = 1;
    Chara[0].SelSkill = 4;  // おしおき: 90 damage
    Run_Turn();
    EXPECT_NE(BattleLog.find("ジャンヌはおしおきを使った!"), std::string::npos) << BattleLog;
    EXPECT_NE(BattleLog.find("スライムをやっつけた！！"), std::string::npos);
    // The enemy's turn must not even be announced: the victory ends the round after her action,
    // and the phase goes straight to over.
    EXPECT_EQ(BattleLog.find("スライムのターン"), std::string::npos);
    EXPECT_EQ(MenuState, kMenuBattleOver);
    EXPECT_EQ(BattlePhase, kPhaseOver);
    EXPECT_EQ(Command9[0]->Caption, "つづき");
}

TEST_F(BattleTurns, FrozenHeroineSkipsThreeActionsWithoutTheMenu) {
    Harmless_Enemy();
    // The counter drops at each of her actions: 4 to 3, 3 to 2 and 2 to 1 are lost, and at 1 she
    // thaws and acts. One Run_Turn therefore plays three turns and returns to the menu with the
    // counter at 1.
    Chara[0].Freeze = 4;
    Chara[0].Command = 2;
    BattlePhase = kPhaseRound;
    Run_Turn();
    EXPECT_EQ(TurnCount, 3) << "the turns chain while her counter is above 1";
    EXPECT_EQ(Count_Of(BattleLog, "こおりついているため、動けない"), 3);
    EXPECT_EQ(Count_Of(BattleLog, "ジャンヌは身を固めた！"), 0);
    EXPECT_EQ(Chara[0].Freeze, 1);
    EXPECT_EQ(MenuState, kMenuCommands);
    BattleLog.clear();
    // Her command is still the defend chosen above; it was never carried out while she was frozen.
    Run_Turn();  // she thaws and takes this action
    EXPECT_EQ(TurnCount, 4);
    EXPECT_NE(BattleLog.find("ジャンヌは氷が完全に溶けたようだ！"), std::string::npos);
    EXPECT_NE(BattleLog.find("ジャンヌは身を固めた！"), std::string::npos);
    EXPECT_EQ(Chara[0].Freeze, 0);
}

TEST_F(BattleTurns, AilmentDurations) {
    struct Case { int burn, freeze, sleep, blocked, burned; };
    // Counted in the victim's own actions: a burn of 5 hurts four times, a sleep of 3 blocks two.
    const Case cases[] = {{5, 0, 0, 0, 4}, {0, 4, 0, 3, 0}, {0, 0, 3, 2, 0}, {5, 0, 3, 2, 4}};
    for (const Case& c : cases) {
        SetUp();
        Chara[1].Burn = c.burn;
        Chara[1].Freeze = c.freeze;
        Chara[1].Sleep = c.sleep;
        // Enough HP for the burns to leave the enemy standing through the whole count.
        Chara[1].HP = 900;
        int blocked = 0, burned = 0;
        // Seven actions outlast the longest counter, 5, so all three must have come to 0 by the
        // end.
        for (int action = 0; action < 7; ++action) {
            std::string text;
            int r = Ailment_Tick(1, text);
            // 1 means the action is lost; a burn that only hurts gives 2.
            if (r == 1) ++blocked;
            if (BattleLog.find("やけどによるダメージ！！") != std::string::npos) ++burned;
            BattleLog.clear();
        }
        EXPECT_EQ(blocked, c.blocked) << c.burn << c.freeze << c.sleep;
        EXPECT_EQ(burned, c.burned) << c.burn << c.freeze << c.sleep;
        EXPECT_EQ(Chara[1].Burn + Chara[1].Freeze + Chara[1].Sleep, 0);
    }
}

TEST_F(BattleTurns, BurnAt14HpDealsNothingButSaysSo) {
    // The damage agrees with a fifteenth of her current HP, rounded down: 90 / 15 = 6, 15 / 15 =
    // 1, and 14 / 15 = 0. A burn alone can therefore never knock her out.
    for (auto [hp, after] : {std::pair{14, 14}, {15, 14}, {90, 84}}) {
        Chara[0].Burn = 3;
        Chara[0].HP = hp;
        BattleLog.clear();
        std::string text;
        EXPECT_EQ(Ailment_Tick(0, text), 2);
        EXPECT_EQ(Chara[0].HP, after);
        EXPECT_NE(BattleLog.find("やけどによるダメージ！！"), std::string::npos);
    }
}

// The blackout belongs to her sleep alone. A counter of 1 ends at this countdown, so the enemy
// wakes first and the screen must stay dark until she wakes too.
TEST_F(BattleTurns, EnemyWakingDoesNotLiftTheBlackout) {
    SleepBlackout = 1;
    Chara[1].Sleep = 1;
    std::string text;
    Ailment_Countdown(1, text);
    EXPECT_EQ(SleepBlackout, 1);
    Chara[0].Sleep = 1;
    Ailment_Countdown(0, text);
    EXPECT_EQ(SleepBlackout, 0);
    EXPECT_NE(BattleLog.find("ジャンヌは眠りから目覚めた！"), std::string::npos);
}

TEST_F(BattleTurns, AsleepEveryMessageIsHidden) {
    SleepBlackout = 1;
    std::string text = "スライムのこうげき！\r\n";
    Battle_Message("Print", text);
    // The message is used up although it was never shown, so it cannot turn up later when she is
    // awake.
    EXPECT_EQ(text, "");
    EXPECT_EQ(mess->Caption, "ねむっているため、何をしているかわからない！\r\n");
    EXPECT_EQ(Form1->Image.get(100, 100), 0x000000u);
    EXPECT_EQ(waku->Caption, "眠っている……");
}

TEST_F(BattleTurns, EscapeFailsFourTimesInElevenAndAlwaysInAScriptedBattle) {
    // The first roll decides the escape (caught below 4 / 11), the second, after a failure,
    // whether the enemy turns angry (one in three: below 1 / 3).
    struct Case {
        int boss;
        double escape_roll, anger_roll;
        bool away, angry;
    };
    // A roll r is caught when 11 x r is below 4: 11 x 3.99 / 11 = 3.99 is caught and 4.01 is not.
    // In a scripted battle even 0.999 fails, yet the anger is still rolled: 0.0 makes the enemy
    // angry, 0.5 does not.
    const Case cases[] = {
        {0, 0.0, 0.5, false, false},                                       // the lowest roll
        {0, 3.99 / 11, 0.5, false, false},                                 // just inside the four elevenths
        {0, 4.01 / 11, 0.0, true, false},                                  // just outside: away, and no second roll
        {0, 0.999, 0.0, true, false},                                      // the highest
        {0, 0.1, 0.333, false, true},                                      // 3 x 0.333 is below 1
        {0, 0.1, 0.334, false, false},     {1, 0.999, 0.5, false, false},  // a scripted battle is never left
        {1, 0.999, 0.0, false, true},
    };
    for (const Case& c : cases) {
        SetUp();
        BossBattle = c.boss;
        // Pinned after SetUp, so that the first value goes to the escape and the second to the
        // anger.
        FixedRolls pin{c.escape_roll, c.anger_roll};
        std::string text;
        Escape_Action(0, text);
        const std::string what = "boss " + std::to_string(c.boss) + ", rolls " + std::to_string(c.escape_roll) + " " +
                                 std::to_string(c.anger_roll);
        EXPECT_EQ(MenuState == kMenuBattleOver, c.away) << what;
        EXPECT_EQ(BattlePhase == kPhaseOver, c.away) << what;
        // Anger raises the enemy's attack bonus by 10.
        EXPECT_EQ(Chara[1].OfeBonus, c.angry ? 10 : 0) << what;
        EXPECT_EQ(Count_Of(BattleLog, "とうそうせいこう！！"), c.away ? 1 : 0) << what;
        EXPECT_EQ(Count_Of(BattleLog, "……しかし、追いつかれてしまった！！"), c.away ? 0 : 1) << what;
        EXPECT_EQ(Count_Of(BattleLog, "しかもあいては気が立っている！"), c.angry ? 1 : 0) << what;
        // Getting away must leave the second roll undrawn; a failure uses both.
        EXPECT_EQ(pin.Unused(), c.away ? 1u : 0u) << what;
        if (c.away) {
            EXPECT_EQ(Command9[0]->Caption, "つづき");
        }
    }
}

TEST_F(BattleTurns, TheBattleTimerStepsEvery100Milliseconds) {
    BattlePhase = kPhaseWaitCommand;
    const uint32_t start = platform::Tick();
    LastTick = int32_t(start);
    Timer1.Set_Enabled(true);
    // Wait(n) takes n + 1 ms, so 98, 0 and 99 end at 99, 100 and 200 ms.
    Wait(98);  // to 99 ms: no step yet
    EXPECT_EQ(Timer1.Ticks(), 0u);
    Wait(0);  // to 100 ms
    EXPECT_EQ(Timer1.Ticks(), 1u);
    // LastTick is kept signed and turned back to unsigned for the difference.
    EXPECT_EQ(platform::Tick_Diff(uint32_t(LastTick), start), 100) << "the step ran at 100 ms";
    Wait(99);  // to 200 ms
    EXPECT_EQ(Timer1.Ticks(), 2u);
    EXPECT_EQ(platform::Tick_Diff(uint32_t(LastTick), start), 200);
    // Stopped, so that it does not go on stepping the battle after this test.
    Timer1.Set_Enabled(false);
}
