// Attack damage, the decisive-blow rules, defending, and the skill effects.
#include "test_battle_fixture.h"
#include "core/battle_menu.h"
#include "core/battle_phase.h"
#include "core/progress_record.h"
#include "core/skill_record.h"
#include "core/status_record.h"

using BattleDamage = BattleTest;

// The expected values follow (Ofe + OfeBonus) x GaugePower % - (Def + DefBonus) / 1.5, rounded to
// the nearest with halves going to the even number, and never less than 1. In the fifth row that
// is 15 - 6 / 1.5 = 11; in the last a power of 0 still costs the target one point.
TEST_F(BattleDamage, AttackDamageTable) {
    struct Case { int ofe, ofe_bonus, power, def, def_bonus, expected; };
    const Case cases[] = {
        {9, 0, 95, 4, 0, 6},     // 8.55 - 2.67 = 5.88
        {9, 0, 100, 999, 0, 1},  // never below 1
        {5, 0, 50, 0, 0, 2},     // 2.5 goes to the even neighbour
        {7, 0, 50, 0, 0, 4},     // 3.5 too
        {10, 5, 100, 3, 3, 11},  // bonuses count: 15 - 4
        {9, 0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        Chara[0].Ofe = c.ofe;
        Chara[0].OfeBonus = c.ofe_bonus;
        Chara[1].Def = c.def;
        Chara[1].DefBonus = c.def_bonus;
        GaugePower = c.power;
        Attack_Damage(0);
        EXPECT_EQ(Chara[1].LastAmount, c.expected) << c.ofe << " at " << c.power << "% against " << c.def;
    }
}

// Plays both decisive rules through a whole hit, down to the HP and the log. At power 189 the
// heroine does 9 x 1.89 = 17.01, so 17, and the enemy keeps 20 - 17 = 3; at 200 she does 18, nine
// tenths of 20, and the enemy falls to 0 although 2 points should be left. The enemy's 12 x 2 = 24
// would kill a heroine at 20 of 100 HP, but she keeps 1.
TEST_F(BattleDamage, DecisiveRulesFollowTheOption) {
    struct Case {
        int fuzzy, attacker, target_hp, target_max, power, expected_hp;
        const char* says;
    };
    // Heroine Ofe 9, enemy Ofe 12; both Def 0 here so the damage is Ofe x power.
    const Case cases[] = {
        {1, 0, 20, 20, 200, 0, "に致命的なダメージをあたえた！"},  // 18 >= 0.9 x 20
        {1, 0, 20, 20, 189, 3, "ポイントあたえた！"},              // 17 < 0.9 x 20, though above 0.8 x 20
        {1, 0, 10, 10, 100, 0, "に致命的なダメージをあたえた！"},  // MaxHP exactly 10: the rule holds
        {0, 0, 20, 20, 200, 2, "ポイントあたえた！"},
        {1, 0, 9, 9, 100, 0, "ポイントあたえた！"},                // MaxHP below 10: no rule
        {1, 0, 20, 20, 150, 6, "ポイントあたえた！"},              // 14 < 18
        {1, 1, 20, 100, 200, 1, "は即死級だったがこらえた！"},      // exactly MaxHP / 5
        {1, 1, 19, 100, 200, 0, "ポイントあたえた！"},              // below a fifth
        {0, 1, 20, 100, 200, 0, "ポイントあたえた！"},
        {1, 1, 100, 100, 900, 1, "は即死級だったがこらえた！"},     // full HP, lethal blow
    };
    for (const Case& c : cases) {
        // Attack_Hit changes HP and writes to the log, so every row prepares the battle again.
        SetUp();
        GameProgress.HPFuzzy = c.fuzzy;
        Chara[0].Def = Chara[1].Def = 0;
        // The sides are 0 for the heroine and 1 for the enemy, so 1 - attacker is the other one.
        StatusRecord& target = Chara[size_t(1 - c.attacker)];
        target.HP = c.target_hp;
        target.MaxHP = c.target_max;
        GaugePower = c.power;
        std::string text;
        Attack_Hit(c.attacker, text);
        EXPECT_EQ(target.HP, c.expected_hp) << "fuzzy " << c.fuzzy << " attacker " << c.attacker << " hp " << c.target_hp;
        EXPECT_NE(BattleLog.find(c.says), std::string::npos) << BattleLog;
        // A hit uses the gauge up. Whoever calls Attack_Hit again has to set a new power first, as
        // the top of this loop does.
        EXPECT_EQ(GaugePower, 0);
    }
}

TEST(DecisiveBlow, TheRulesAtTheirEdges) {
    using enum DecisiveBlow;
    // Target 1, the enemy, is crushed when the damage reaches nine tenths of MaxHP, however little
    // HP is left. Target 0, the heroine, endures when she has at least a fifth of MaxHP and the
    // damage is at least her HP: with 10 of 50 a blow of 10 is endured, and with 9 of 50 no blow
    // is.
    struct Case {
        int target;
        int32_t hp, max_hp, damage;
        bool option;
        DecisiveBlow expected;
    };
    const Case cases[] = {
        {1, 100, 100, 90, true, Crushing},  // nine tenths exactly
        {1, 100, 100, 89, true, None},      // a point short
        {1, 5, 100, 90, true, Crushing},    // whatever is left of the enemy
        {1, 10, 10, 9, true, Crushing},     // MaxHP 10 is enough
        {1, 9, 9, 9, true, None},           // MaxHP 9 is not
        {1, 100, 100, 100, false, None},    // the option off
        {0, 10, 50, 10, true, Endured},     // a fifth exactly, a blow of all she has
        {0, 10, 50, 9, true, None},         // not lethal
        {0, 9, 50, 200, true, None},        // below a fifth
        {0, 2, 2, 5, true, Endured},        // MaxHP 2 is enough
        {0, 1, 1, 5, true, None},           // MaxHP 1 is not
        {0, 50, 50, 200, false, None},      // the option off
        {0, 100, 100, 95, true, None},      // the heroine is never crushed
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decisive_Blow_Of(c.target, c.hp, c.max_hp, c.damage, c.option), c.expected)
            << "target " << c.target << " " << c.hp << "/" << c.max_hp << " hit for " << c.damage;
}

TEST_F(BattleDamage, KnownEnemyShowsRemainderBeforeTheLimits) {
    // A set flag makes the log show what is left of the enemy. The figure is 5 - 9 = -4 because it
    // is written before HP is raised to 0, so changing that order would change the text.
    GameProgress.DefeatedFlags[2] = -1;
    Chara[1].Def = 0;
    Chara[1].HP = 5;
    GaugePower = 100;  // 9 damage
    std::string text;
    Attack_Hit(0, text);
    EXPECT_NE(BattleLog.find("スライムに 9ポイントあたえた！\r\n残-4\r\n"), std::string::npos) << BattleLog;
    EXPECT_EQ(Chara[1].HP, 0);
    EXPECT_EQ(KnockOut, kEnemyOut);
}

TEST_F(BattleDamage, DefendingHalvesSkillDamageButNotAttacks) {
    // The stance is set by hand and not through Defend_Action, so DefBonus stays as it was and
    // only the halving is measured.
    Chara[0].Command = 2;
    // Halves go to the even number: 12.5 gives 12 and 13.5 gives 14. Half of 1 gives 0, so halved
    // skill damage has no minimum of 1 as plain attacks have.
    for (auto [amount, expected] : {std::pair{25, 12}, {27, 14}, {1, 0}}) {
        Chara[0].HP = 100;
        WorkStatus.Waza = SkillRecord{0, "ファイア", 2, 0, amount, "", 1};
        std::string text;
        Use_Skill(1, text);
        EXPECT_EQ(Chara[0].LastAmount, expected) << amount;
        EXPECT_EQ(Chara[0].HP, 100 - expected);
        EXPECT_NE(text.find("ジャンヌに " + std::to_string(expected) + "のダメージ！"), std::string::npos) << text;
    }
    // A plain attack ignores the stance; only the raised defence counts.
    GaugePower = 100;
    Attack_Damage(1);
    int defending = Chara[0].LastAmount;
    Chara[0].Command = 0;
    Attack_Damage(1);
    EXPECT_EQ(Chara[0].LastAmount, defending);
    EXPECT_EQ(defending, 9);  // 12 - 4 / 1.5 = 9.33
}

TEST_F(BattleDamage, DefendRaisesDefenceUntilTheNextAction) {
    Chara[0].Def = 7;
    std::string text;
    Defend_Action(0, text);
    EXPECT_EQ(DefendBoost[0], 4);  // 3.5 to the even neighbour
    EXPECT_EQ(Chara[0].DefBonus, 4);
    EXPECT_NE(BattleLog.find("ジャンヌは身を固めた！\r\n耐久力があがる！\r\n"), std::string::npos);
}

TEST_F(BattleDamage, EscapeSkillEndsOnlyRandomBattles) {
    // Either side may be the user. In a random battle the menu goes to 80 whoever flees, and only
    // the wording differs; in the scripted one the skill just reports its failure.
    struct Case { int boss, user; const char* says; int menu; };
    const Case cases[] = {
        {1, 0, "しかし、今の状況では逃げられなかった…", 9},
        {0, 0, "ジャンヌは逃げだせた！", 80},
        {0, 1, "スライムに逃げられた……", 80},
    };
    for (const Case& c : cases) {
        SetUp();
        BossBattle = c.boss;
        MenuState = kMenuActing;
        // Read after SetUp() and from the user's own record, since the cost is taken from
        // whichever side uses the skill.
        int wp = Chara[size_t(c.user)].WP;
        WorkStatus.Waza = SkillRecord{19, "にげあし", 10, 2, 0, "", 1};
        std::string text;
        Use_Skill(c.user, text);
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_EQ(MenuState, c.menu);
        EXPECT_EQ(Chara[size_t(c.user)].WP, wp - 2) << "the cost is paid also when the way out is shut";
    }
}

TEST_F(BattleDamage, OneBlowNeverKillsInAScriptedBattle) {
    int kills = 0;
    // The random battle comes last, so that `kills` holds its count after the loop, where the
    // final check reads it.
    for (int boss : {1, 0}) {
        BossBattle = boss;
        kills = 0;
        // With one chance in five, 40 uses without a single kill have odds of 0.8 to the power of
        // 40, about 0.013 %, so the last check hardly ever fails by bad luck.
        for (int n = 0; n < 40; ++n) {
            // Full HP before each use gives only two possible ends: 999 - 10 = 989 after plain
            // damage, or 0 after a kill, whose text still names the 10 points.
            Chara[1].HP = Chara[1].MaxHP = 999;
            Chara[0].WP = 50;
            WorkStatus.Waza = SkillRecord{18, "必殺剣", 4, 0, 10, "", 1};
            std::string text;
            Use_Skill(0, text);
            EXPECT_NE(text.find("スライムに 10のダメージ！"), std::string::npos);
            if (text.find("いちげきひっさつ！！！") != std::string::npos) {
                ++kills;
                EXPECT_EQ(Chara[1].HP, 0);
            } else {
                EXPECT_EQ(Chara[1].HP, 989);
            }
        }
        if (boss == 1) { EXPECT_EQ(kills, 0); }
    }
    EXPECT_GT(kills, 0) << "one chance in five per use in a random battle";
}

// An ailment that holds is not restarted by a second one; once it is over, the next one starts
// afresh at its full length.
TEST_F(BattleDamage, ASecondAilmentDoesNotRestartTheFirst) {
    struct Case { int effect; int32_t StatusRecord::*ailment; int32_t fresh; };
    // Each row pairs an effect with the counter it sets, as a pointer to member, so that one loop
    // body serves all three ailments.
    const Case cases[] = {{kSkillFire, &StatusRecord::Burn, 5}, {kSkillIce, &StatusRecord::Freeze, 4},
                          {kSkillSleep, &StatusRecord::Sleep, 3}};
    for (const Case& c : cases) {
        SetUp();
        StatusRecord& enemy = Chara[1];
        auto use = [&] {
            // At 3 WP a use, 50 WP would last for 16 uses and the rest would be refused without
            // testing anything. HP is refilled so that the enemy outlives the repeated damage.
            Chara[0].WP = 50;
            enemy.HP = enemy.MaxHP = 999;
            WorkStatus.Waza = SkillRecord{17, "わざ", c.effect, 3, 1, "", 1};
            std::string text;
            Use_Skill(0, text);
        };
        enemy.*c.ailment = 2;
        for (int n = 0; n < 30; ++n) use();  // some of these hit: none restarts the ailment
        EXPECT_EQ(enemy.*c.ailment, 2) << "effect " << c.effect;
        enemy.*c.ailment = 0;
        // Stops at the first use that takes hold, so that the counter is read at its starting
        // length; the 200 tries leave room for uses that miss by chance.
        for (int n = 0; n < 200 && enemy.*c.ailment == 0; ++n) use();
        EXPECT_EQ(enemy.*c.ailment, c.fresh) << "effect " << c.effect;
    }
}

// Both refusals have to come before the cost is taken: first 3 WP against a price of 4, then
// enough WP but an effect on the immunity list.
TEST_F(BattleDamage, RefusedSkillsCostNothing) {
    Chara[0].WP = 3;
    WorkStatus.Waza = SkillRecord{1, "ヒール", 1, 4, 40, "", 1};
    std::string text;
    Use_Skill(0, text);
    EXPECT_EQ(text, "WPが足りないです……\r\n");
    EXPECT_EQ(Chara[0].WP, 3);
    Chara[0].WP = 10;
    Chara[1].ImmuneList = " 01 ";  // the target's list counts, even for a heal on the user
    text.clear();
    Use_Skill(0, text);
    EXPECT_EQ(text, "ぜんぜん効かなかったようだ！");
    EXPECT_EQ(Chara[0].WP, 10);
}

TEST_F(BattleDamage, FirstStageEffects) {
    struct Case { int effect, amount; const char* says; int wp_after; };
    const Case cases[] = {
        {1, 40, "ジャンヌのHPが 40回復した！", 18},
        {5, 25, "ジャンヌのWPが 12回復した！", 30},  // 50 x 25 % = 12.5, to the even 12; then the cost
        {6, 0, "ジャンヌのパワーゲージが遅くなった！", 18},
        {8, 15, "ジャンヌの攻撃力が 15増えた！", 18},
        {9, 12, "ジャンヌの防御力が 12増えた！", 18},
        {12, 5, "スライムのパワーゲージが速くなった！", 18},
        {13, 5, "スライムのゲージ起点が変化した！", 18},
        {7, 5, "", 18},
        {42, 5, "", 18},
    };
    // The cost of 2 is paid in every row, also for effects 7 and 42, which do nothing here: 20 - 2
    // = 18. Effect 5 adds its 12 as well: 20 + 12 - 2 = 30.
    for (const Case& c : cases) {
        SetUp();
        Chara[0].HP = 50;
        Chara[0].WP = 20;
        WorkStatus.Waza = SkillRecord{1, "わざ", c.effect, 2, c.amount, "", 1};
        std::string text;
        Use_Skill(0, text);
        // An empty `says` demands silence, since searching for an empty string would succeed in
        // any text.
        if (*c.says) EXPECT_NE(text.find(c.says), std::string::npos) << c.effect << ": " << text;
        else EXPECT_EQ(text, "") << c.effect;
        EXPECT_EQ(Chara[0].WP, c.wp_after) << c.effect;
    }
    // Speaks for the last row only, effect 42, because each row sets HP to 50 anew.
    EXPECT_EQ(Chara[0].HP, 50);
}

TEST_F(BattleDamage, GaugeChangesAreSetNotAdded) {
    Chara[0].WP = 50;
    WorkStatus.Waza = SkillRecord{7, "しゅうちゅう", 6, 1, 0, "", 1};
    std::string text;
    // The same skill twice must leave -4, not -8: a use replaces the modifier and does not build
    // on the one before.
    Use_Skill(0, text);
    Use_Skill(0, text);
    EXPECT_EQ(Chara[0].GaugeMod, -4);
    WorkStatus.Waza = SkillRecord{12, "せかし斬り", 12, 1, 5, "", 1};
    Use_Skill(0, text);
    EXPECT_EQ(Chara[1].GaugeMod, 3);
    EXPECT_EQ(Chara[1].LastAmount, 3);  // the second stage overwrites the damage
    WorkStatus.Waza = SkillRecord{13, "ゲージくずし", 13, 1, 5, "", 1};
    Use_Skill(0, text);
    // The number of turns is rolled, from 3 to 6. LastAmount holds one less, so the two have to be
    // compared with each other and not with a fixed value.
    EXPECT_GE(Chara[1].GaugeTurns, 3);
    EXPECT_LE(Chara[1].GaugeTurns, 6);
    EXPECT_EQ(Chara[1].GaugeTurns, Chara[1].LastAmount + 1);
}

// An entry counts only with a blank before it: "02 03 " protects from effect 3 but not from 2,
// while " 02 03 " protects from 2 as well. Keys have two digits, so effect 4 is not found in "14",
// nor effect 1 in "12".
TEST_F(BattleDamage, ImmunityKeys) {
    struct Case { const char* list; int effect; bool immune; };
    const Case cases[] = {
        {" 02 03 ", 2, true}, {"02 03 ", 2, false}, {"02 03 ", 3, true}, {"02 14 ", 14, true},
        {"02 14 ", 4, false}, {"", 1, false},       {"12 ", 1, false},
    };
    for (const Case& c : cases) {
        Chara[1].ImmuneList = c.list;
        EXPECT_EQ(Is_Immune(1, c.effect), c.immune) << '"' << c.list << "\" " << c.effect;
    }
}

TEST_F(BattleDamage, EnemyPicksAListedSkillItCanPay) {
    Chara[1].SkillList = "";
    // Starts from the skill command, so that the fall back to 0, a plain attack, is seen to
    // happen.
    Chara[1].Command = 1;
    Enemy_Pick_Skill(1);
    EXPECT_EQ(Chara[1].Command, 0);
    EXPECT_EQ(Chara[1].SelSkill, 0);
    Chara[1].SkillList = "017 ";  // ファイア, 3 WP
    // WP equal to the cost is enough. One point less, as below, and the enemy drops the skill and
    // attacks, with SelSkill cleared too.
    Chara[1].WP = 3;
    Enemy_Pick_Skill(1);
    EXPECT_EQ(Chara[1].Command, 1);
    EXPECT_EQ(Chara[1].SelSkill, 17);
    EXPECT_EQ(WorkStatus.Waza.Name, "ファイア");
    Chara[1].WP = 2;
    Enemy_Pick_Skill(1);
    EXPECT_EQ(Chara[1].Command, 0);
    EXPECT_EQ(Chara[1].SelSkill, 0);
}
