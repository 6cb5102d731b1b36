// The heroine's defaults, enemy preparation, the repair after a battle, skill learning and
// the growth rule, against the game's data files.
#include <gtest/gtest.h>

#include <set>

#include "game_test.h"
#include "gfx/pictures.h"
#include "persist/records.h"
#include "persist_fixture.h"
#include "shell/form1.h"
#include "core/battle_menu.h"
#include "core/battle_phase.h"
#include "core/progress_record.h"
#include "core/skill_record.h"
#include "core/status_record.h"
#include "core/random.h"
#include "shell/modules.h"
#include "status/status_model.h"

// Checks the rules that prepare and change fighter records: default values, which skills a level
// allows, growth on levelling up, the repair after a battle, and the readying of an enemy. The
// functions under test pass data through globals rather than return values: defaults and loaded
// records arrive in WorkStatus, growth and cleanup work on Chara, and a skill check leaves its
// findings in LastSkill and LastSkillLevel. Each test therefore starts from a fresh hero in
// Chara[0] and overrides just the fields it is about. Growth draws random numbers, so its tests
// check ranges and the relations between totals.
struct StatusModelTest : test_support::GameDataTest {
    void SetUp() override {
        GameDataTest::SetUp();
        // A fixed seed makes the growth draws the same on each run.
        Randomize(7);
        Hero_Defaults();
        // Hero_Defaults fills WorkStatus, while growth and skill checks read Chara[0], so the
        // record has to be copied over.
        Chara[0] = WorkStatus;
        GameProgress.RegenEvery = 7;
    }
    // Collects the slots from 0 to 50 that Can_Use_Skill accepts at this level. It leaves
    // Chara[0].Level at the level asked for, and the last slot tried overwrites what the skill
    // check remembers.
    std::set<int> usable_skills(int level) {
        Chara[0].Level = level;
        std::set<int> out;
        for (int slot = 0; slot <= 50; ++slot)
            if (Can_Use_Skill(slot, 0) == 1) out.insert(slot);
        return out;
    }
};

TEST_F(StatusModelTest, DefaultsOfHeroineAndPlaceholder) {
    WorkStatus = StatusRecord{};
    // Marks a field that Hero_Defaults does not list, to show that it fills fields in place
    // instead of replacing the whole record.
    WorkStatus.SkillList = "kept";
    Hero_Defaults();
    // This is a reference, so after Enemy_Defaults the same name shows the enemy's values.
    const StatusRecord& w = WorkStatus;
    EXPECT_EQ(w.Name, "ジャンヌ");
    EXPECT_EQ(std::vector<int>({w.Level, w.HP, w.MaxHP, w.WP, w.MaxWP, w.Ofe, w.Def, w.NextExp, w.NextExpBase, w.GaugeBase, w.Attacks}),
              std::vector<int>({1, 50, 50, 15, 15, 9, 4, 10, 10, 5, 1}));
    EXPECT_EQ(w.SkillList, "kept") << "fields not listed keep their value";
    Enemy_Defaults();
    EXPECT_EQ(w.Name, "兵士A");
    EXPECT_EQ(std::vector<int>({w.HP, w.MaxHP, w.WP, w.Ofe, w.Def, w.Exp, w.Money}),
              std::vector<int>({400, 400, 23, 67, 8, 191079000, 3}));
}

TEST_F(StatusModelTest, LearningTableByLevel) {
    EXPECT_EQ(usable_skills(1), std::set<int>({1}));
    // Compared with level 1, slots 5 and 17 are new; the growth tests below expect two skill names
    // on reaching level 2 for the same reason.
    EXPECT_EQ(usable_skills(2), std::set<int>({1, 5, 17}));
    EXPECT_EQ(usable_skills(4), std::set<int>({1, 5, 17, 19}));
    EXPECT_EQ(usable_skills(99).count(4), 0u) << "skill 04 is never learned";
}

TEST_F(StatusModelTest, CanUseSkillRemembersTheSkillAndItsLevel) {
    Chara[0].Level = 1;
    // The skill needs level 14 and the hero has level 1, so the answer is 0, yet the skill and its
    // level are remembered all the same.
    EXPECT_EQ(Can_Use_Skill(2, 0), 0);
    EXPECT_EQ(LastSkill.No, 2);
    EXPECT_EQ(LastSkillLevel, 14);
    EXPECT_EQ(WorkStatus.No, 999) << "WorkStatus is left holding record 999";
    // A leftover name shows that asking for slot 0 empties Waza.Name instead of leaving the
    // previous skill there.
    Chara[0].Waza.Name = "x";
    EXPECT_EQ(Can_Use_Skill(0, 0), 0);
    EXPECT_EQ(Chara[0].Waza.Name, "");
    EXPECT_EQ(LastSkill.No, 2) << "slot 0 leaves LastSkill alone";
    EXPECT_EQ(LastSkillLevel, 14);
}

TEST_F(StatusModelTest, SkillWithoutFieldUseIsNeverUsable) {
    fixture::ScratchFolder folder;
    StatusRecord hero;
    hero.No = 999;
    // Record 999 carries the learning table in its Name field as slot=level pairs: slots 1 and 7
    // are both learned at level 1.
    hero.Name = "01=01 07=01 ";
    SkillRecord heal{1, "ヒール", 1, 4, 40, "", 1}, still{7, "なにも", 7, 1, 0, "", 0};
    RecordWriter teki, waza;
    Write_Record(teki, hero);
    Write_Record(waza, heal);
    Write_Record(waza, still);
    folder.write("Teki.dat", teki.Bytes());
    folder.write("Waza.dat", waza.Bytes());
    // Level 50 is well past the required level 1, so a refusal of skill 7 can only come from that
    // skill's own record.
    Chara[0].Level = 50;
    EXPECT_EQ(Can_Use_Skill(1, 0), 1);
    EXPECT_EQ(Can_Use_Skill(7, 0), 0);
    EXPECT_EQ(LastSkillLevel, 1);
}

TEST_F(StatusModelTest, OneLevelFromZero) {
    // Reaching exactly 0 is enough for a level: the base grows from 10 to 10 * 1.18 = 11.8,
    // rounded to 12, and NextExp becomes 0 + 12.
    Chara[0].NextExp = 0;
    Level_Up_Growth();
    EXPECT_EQ(GrowthLevels, 1);
    EXPECT_EQ(Chara[0].Level, 2);
    EXPECT_EQ(Chara[0].NextExpBase, 12);  // nearest of 11.8
    EXPECT_EQ(Chara[0].NextExp, 12);
    EXPECT_EQ(LearnedSkills, "めいそう ファイア ");
}

TEST_F(StatusModelTest, ThreeLevelsFromMinusThirty) {
    // Each level raises the base by 18 percent, rounds it and adds it to NextExp: base 12 gives
    // -18, base 14 gives -4, base 17 gives 13. The first positive result ends the growth, hence
    // three levels.
    Chara[0].NextExp = -30;
    // Growth scans the skill slots with this shared cursor; an odd starting value shows whether it
    // is put back.
    SkillCursor = 6;
    Level_Up_Growth();
    const StatusRecord& h = Chara[0];
    EXPECT_EQ(GrowthLevels, 3);
    EXPECT_EQ(GrowthOldLevel, 1);
    EXPECT_EQ(h.Level, 4);
    EXPECT_EQ(h.NextExpBase, 17);
    EXPECT_EQ(h.NextExp, 13);
    // Per level: 4..7 attack, 3..6 defence, 16..24 HP, 7..12 WP (rounded sums).
    EXPECT_GE(GrowthOfe, 12); EXPECT_LE(GrowthOfe, 21);
    EXPECT_GE(GrowthDef, 9); EXPECT_LE(GrowthDef, 18);
    EXPECT_GE(GrowthHP, 48); EXPECT_LE(GrowthHP, 72);
    EXPECT_GE(GrowthWP, 21); EXPECT_LE(GrowthWP, 36);
    // The reported growth must equal what was really added, here on top of the default 50.
    EXPECT_EQ(h.MaxHP, 50 + GrowthHP);
    EXPECT_EQ(h.HP, h.MaxHP);
    EXPECT_EQ(h.WP, h.MaxWP);
    EXPECT_EQ(h.Ofe, 9 + GrowthOfe);
    // Names stand in the order they were learned, each followed by a space: two at level 2 and one
    // at level 4.
    EXPECT_EQ(LearnedSkills, "めいそう ファイア にげあし ");
    EXPECT_EQ(SkillCursor, 6) << "the scan's slot counter is restored";
}

TEST_F(StatusModelTest, LevelNinetyNineReachesHundred) {
    Chara[0].Level = 99;
    Chara[0].NextExp = -500;  // carried-over experience is dropped at level 100
    Chara[0].NextExpBase = 1000;
    Level_Up_Growth();
    EXPECT_EQ(Chara[0].Level, 100);
    EXPECT_EQ(GrowthLevels, 1);
    EXPECT_EQ(Chara[0].NextExpBase, 1180);
    // Adding the debt as at lower levels would give -500 + 1180 = 680; at level 100 NextExp is
    // simply the new base.
    EXPECT_EQ(Chara[0].NextExp, 1180);
}

TEST_F(StatusModelTest, CapsAtNineHundredNinetyNine) {
    StatusRecord& h = Chara[0];
    h.MaxHP = 990;
    h.MaxWP = 999;
    h.Ofe = 997;
    h.Def = 500;
    h.NextExp = 0;
    Level_Up_Growth();
    // The growth reported is what the cap left room for, 999 - 990 = 9, not the amount drawn (at
    // least 16).
    EXPECT_EQ(GrowthHP, 9);
    EXPECT_EQ(h.MaxHP, 999);
    EXPECT_EQ(GrowthWP, 0);
    // The smallest attack gain is 4, so 997 meets the cap whatever is drawn.
    EXPECT_EQ(h.Ofe, 999);
    EXPECT_GE(GrowthDef, 3);
}

TEST_F(StatusModelTest, RegenerationQuickensFromLevelsThatAreMultiplesOfThree) {
    struct Case { int level, next_exp, regen_before, regen_after; } cases[] = {
        {3, -30, 7, 0},   // several levels from level 3: 7 - 7
        {3, 0, 7, 7},     // one level only: no carry-over pass
        {4, -30, 7, 7},   // not a multiple of three
        {3, -30, 2, 2},   // already quick
    };
    for (const Case& c : cases) {
        Chara[0].Level = c.level;
        Chara[0].NextExp = c.next_exp;
        // Growth raises the base, so it is reset for each case; with base 10, a NextExp of -30
        // gives three levels and 0 gives one.
        Chara[0].NextExpBase = 10;
        GameProgress.RegenEvery = c.regen_before;
        Level_Up_Growth();
        EXPECT_EQ(GameProgress.RegenEvery, c.regen_after) << "level " << c.level << " NextExp " << c.next_exp;
    }
}

TEST_F(StatusModelTest, BattleCleanupRepairsBothRecords) {
    // Negative HP becomes 1 and HP above the maximum is cut to it. The last case shows that the
    // floor of 1 never lifts HP above MaxHP: 0 of 0 stays 0.
    struct Case { int hp, max_hp, want; } cases[] = {{-12, 60, 1}, {80, 60, 60}, {30, 60, 30}, {0, 0, 0}};
    for (const Case& c : cases) {
        for (StatusRecord& r : Chara) {
            r.HP = c.hp;
            r.MaxHP = c.max_hp;
            r.OfeBonus = 5;
            r.DefBonus = -3;
            r.GaugeMod = 2;
            r.GaugeTurns = 4;
        }
        // Cleanup resets both state variables, so each case has to put them back to the end of a
        // battle for the change to show.
        MenuState = kMenuBattleOver;
        BattlePhase = kPhaseLeave;
        Battle_Cleanup();
        for (const StatusRecord& r : Chara) {
            EXPECT_EQ(r.HP, c.want) << c.hp << "/" << c.max_hp;
            // The OR is 0 only if all four modifiers are 0, the negative DefBonus included.
            EXPECT_EQ(r.OfeBonus | r.DefBonus | r.GaugeMod | r.GaugeTurns, 0);
        }
        EXPECT_EQ(MenuState, kMenuCommands);
        EXPECT_EQ(BattlePhase, kPhaseSetUp);
    }
}

TEST_F(StatusModelTest, SetupEnemyReadiesTheRecordAndItsSprite) {
    Setup_Enemy(12);
    const StatusRecord& w = WorkStatus;
    EXPECT_EQ(w.No, 12);
    EXPECT_EQ(w.Name, "大砲兵士");
    // An enemy starts at full strength, its maximums equal to its current HP and WP.
    EXPECT_EQ(w.MaxHP, w.HP);
    EXPECT_EQ(w.MaxWP, w.WP);
    EXPECT_EQ(w.Burn | w.Freeze | w.Sleep | w.OfeBonus | w.DefBonus | w.GaugeMod | w.GaugeTurns, 0);
    EXPECT_EQ(w.GaugeBase, 5);
    // PicId is padded to a fixed width, so the test compares just the picture number and the space
    // after it.
    EXPECT_EQ(PicTable[40].PicId.substr(0, 4), std::to_string(899 + w.Pic) + " ");
    // Buffer 41 belongs to the picture in buffer 40 and names it as its base.
    EXPECT_EQ(PicTable[41].BaseBuffer, 40);
    EXPECT_EQ(PicTable[40].CellSize, 128);
}
