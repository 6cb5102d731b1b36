// The status band (texts, width fields, colours), the limits and the button captions.
#include <algorithm>
#include <functional>

#include "test_battle_fixture.h"
#include "core/battle_menu.h"
#include "core/progress_record.h"
#include "core/skill_record.h"
#include "core/status_record.h"

using BattleStatus = BattleTest;

// Short values are padded with blanks on the left. Long ones keep their first n characters, so
// 1234 and 1000 in three columns read 123 and 100; the digits are cut, not rounded or capped. A
// minus sign takes a column of its own.
TEST_F(BattleStatus, WidthFieldsCutAndPad) {
    struct Case { int64_t v; int n; const char* text; };
    const Case cases[] = {{5, 3, "  5"}, {1234, 3, "123"}, {1000, 3, "100"}, {-12, 3, "-12"}, {50, 4, "  50"}, {0, 5, "    0"}};
    for (const Case& c : cases) EXPECT_EQ(Width_N(c.v, c.n), c.text) << c.v;
}

TEST_F(BattleStatus, UnknownEnemyShowsPercentAndQuestionMarks) {
    Chara[1].HP = 10;  // half of 20
    // In a field of three columns this shows as +100, even while the value before it is hidden.
    Chara[1].OfeBonus = 1000;
    std::string band = Battle_Status_Text();
    EXPECT_NE(band.find("敵HP:  50% ST:けんこう\r\n"), std::string::npos) << band;
    EXPECT_NE(band.find(" | OFE???+100 DEF???+  0"), std::string::npos) << band;
    EXPECT_NE(band.find("LV:  5 ジャンヌ ST:けんこう TURN: 0\r\n"), std::string::npos) << band;
    EXPECT_NE(band.find("HP:100/100 WP: 50/ 50 | "), std::string::npos) << band;
    EXPECT_NE(band.find("OFE  9+  0 DEF  4+  0 | "), std::string::npos) << band;
    // Once the flag is -1 the same band gives the enemy's real HP, OFE and DEF. The HP keeps its
    // five columns: "  50%" becomes "   10".
    GameProgress.DefeatedFlags[2] = -1;
    band = Battle_Status_Text();
    EXPECT_NE(band.find("敵HP:   10 ST:けんこう"), std::string::npos) << band;
    EXPECT_NE(band.find(" | OFE 12+100 DEF  4+  0"), std::string::npos) << band;
}

// A maximum of 0 must not be divided by; the band shows 0% instead.
TEST_F(BattleStatus, ZeroMaximumShowsNoPercent) {
    Chara[1].MaxHP = 0;
    Chara[1].HP = 0;
    EXPECT_NE(Battle_Status_Text().find("敵HP:   0% ST:"), std::string::npos);
}

// Each ailment gives its sign and its counter, joined without a blank, the burn before the sleep.
// Only with every counter at 0 does the healthy text appear.
TEST_F(BattleStatus, AilmentTexts) {
    Chara[0].Burn = 4;
    Chara[0].Sleep = 2;
    EXPECT_EQ(Ailment_Text(0), "炎4眠2");
    Chara[1].Freeze = 3;
    EXPECT_EQ(Ailment_Text(1), "凍3");
    Chara[0] = Chara[1] = StatusRecord{};
    EXPECT_EQ(Ailment_Text(0), "けんこう");
}

TEST_F(BattleStatus, BandColoursInTheirOverrideOrder) {
    struct Case { int hp, max_hp, freeze, command; uint32_t colour; };
    // Defending (command 2) wins over both 0 HP and freezing. A freeze colours the band only from
    // 2 up: at 1 she thaws at her next action, and the band stays white. Negative HP counts like
    // 0, and exactly 1 HP has its own colour instead of the orange.
    const Case cases[] = {
        {21, 60, 0, 0, 0xFFFFFF}, {20, 60, 0, 0, 0xFFB07A},  // exactly a third is orange
        {1, 60, 0, 0, 0x007D00},  {0, 60, 0, 0, 0xFF0000},   {-3, 60, 0, 0, 0xFF0000},
        {50, 60, 2, 0, 0x646496}, {50, 60, 1, 0, 0xFFFFFF},  {0, 60, 2, 2, 0x6464FF},
        {1, 60, 0, 2, 0x6464FF},
    };
    for (const Case& c : cases) {
        Chara[0].HP = c.hp;
        Chara[0].MaxHP = c.max_hp;
        Chara[0].Freeze = c.freeze;
        Chara[0].Command = c.command;
        EXPECT_EQ(Battle_Band_Colour(), c.colour) << c.hp << "/" << c.max_hp << " freeze " << c.freeze;
        Draw_Battle_Status();
        EXPECT_EQ(waku->BackColor, c.colour);
        // The last pixel of the picture shows that the colour reaches the far corner; row 2 lies
        // in the strip, which keeps its colour whatever her state.
        EXPECT_EQ(waku->Image.get(waku->Width - 1, waku->Height - 1), c.colour);  // below the strip
        EXPECT_EQ(waku->Image.get(waku->Width - 1, 2), platform::Rgb(0, 0, 75));   // the dark strip
    }
}

TEST_F(BattleStatus, SkillListBand) {
    MenuState = kMenuSkills;
    // Its cost is 3. With exactly 3 WP the skill can still be paid for, with 2 it cannot, and
    // drawing the band is what sets SkillAffordable.
    WorkStatus.Waza = SkillRecord{17, "ファイア", 2, 3, 25, "火の玉", 1};
    Chara[0].WP = 3;
    Draw_Battle_Status();
    EXPECT_EQ(waku->Caption, "ファイア WP:  3/ 50 消費WP  3\r\n威力 25 火の玉");
    EXPECT_EQ(SkillAffordable, 1);
    Chara[0].WP = 2;
    Draw_Battle_Status();
    EXPECT_EQ(SkillAffordable, 0);
}

// The battle timer asks for the band every tick: it is drawn again only when what it says or
// its picture changed, and then exactly as a first drawing would be.
TEST_F(BattleStatus, TheBandIsDrawnAgainOnlyWhenSomethingChanged) {
    // The change of level forces both drawings, since a band whose text is the same may be
    // skipped. The odd fill colour would show through wherever a drawing left a gap. Her level is
    // back at the end, and the picture is returned as a copy.
    auto fresh = [] {  // the band as a first drawing makes it
        waku->Image.clear(0x123456);
        Chara[0].Level += 1;  // a text not drawn before ...
        Draw_Battle_Status();
        Chara[0].Level -= 1;  // ... then the text that is asked for
        Draw_Battle_Status();
        return waku->Image;
    };
    fresh();
    // The serial tells whether the picture was touched at all, which comparing pixels could not:
    // drawing the same band again gives the same pixels.
    uint64_t drawn = waku->Image.serial();
    Draw_Battle_Status();
    EXPECT_EQ(waku->Image.serial(), drawn) << "nothing changed: nothing drawn";

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The changes pile up from case to case, as there is no SetUp between them. That does no harm,
    // because each wanted picture is made from the same state.
    const Case cases[] = {
        {"the picture was cleared", [] { waku->Cls(); }},
        {"a pixel was drawn over", [] { waku->Image.set(3, 3, 0xFF00FF); }},
        {"her HP fell", [] { Chara[0].HP -= 1; }},
        {"her colour changed (she defends)", [] { Chara[0].Command = kCommandDefend; }},
    };
    for (const Case& c : cases) {
        c.change();
        Draw_Battle_Status();
        // Copied before fresh() draws over the band.
        platform::Surface now = waku->Image;
        platform::Surface want = fresh();
        // The comparison below reads as many pixels from the second picture as the first one has,
        // so a difference in size must stop the test here.
        ASSERT_EQ(now.width() * now.height(), want.width() * want.height()) << c.what;
        EXPECT_TRUE(std::equal(now.data(), now.data() + size_t(now.width()) * now.height(), want.data())) << c.what;
        EXPECT_EQ(waku->Caption, Battle_Status_Text()) << c.what;
    }
}

TEST_F(BattleStatus, LimitsClampAndReportWhoIsOut) {
    Chara[0].HP = 120;
    Chara[0].WP = 70;
    Chara[1].HP = 5;
    KnockOut = kNobodyOut;
    Check_Limits();
    EXPECT_EQ(Chara[0].HP, 100);
    EXPECT_EQ(Chara[0].WP, 50);
    EXPECT_EQ(KnockOut, kNobodyOut);
    // Below 0 is raised to 0, and 0 HP already counts as out.
    Chara[0].HP = -4;
    Check_Limits();
    EXPECT_EQ(Chara[0].HP, 0);
    EXPECT_EQ(KnockOut, kHeroineOut);
    // Her HP is still 0 here, so both are out, and the enemy's result replaces hers.
    Chara[1].HP = 0;
    Check_Limits();
    EXPECT_EQ(KnockOut, kEnemyOut) << "the enemy is checked last";
}

TEST_F(BattleStatus, CaptionsFollowTheMenuState) {
    struct Case { int state; const char* first; const char* second; };
    // States 8 and 15 offer nothing to press, so their buttons show dashes.
    const Case cases[] = {{0, "こうげき", "とくぎ"}, {1, "これにする", "うしろへ"}, {3, "とめる！！", "------"},
                          {80, "つづき", "------"}, {8, "------", "------"}, {15, "------", "------"}};
    for (const Case& c : cases) {
        MenuState = c.state;
        Command_Caption();
        EXPECT_EQ(Command9[0]->Caption, c.first) << c.state;
        EXPECT_EQ(Command9[1]->Caption, c.second) << c.state;
    }
    MenuState = kMenuCommands;
    Command_Caption();
    EXPECT_EQ(Command9[3]->Caption, "にげる");
}
