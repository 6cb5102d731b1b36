// The eight services: their talk, effects, caps, refill and payment.
#include "test_shop_support.h"
#include "core/auto_map.h"
#include "core/progress_record.h"
#include "core/status_record.h"

namespace {

TEST_F(ShopTest, FullRecoveryTellsWhatWasRecoveredInFullWidthAndTakesTheMoney) {
    Chara[0].Money = 20;
    Chara[0].HP = 30;
    open_at(1);
    buy();
    EXPECT_EQ(Chara[0].Money, 0);
    EXPECT_EQ(Chara[0].HP, 50);
    EXPECT_EQ(Chara[0].WP, 15);
    EXPECT_EQ(pages_answered, 6);
    EXPECT_NE(shown().find("ＨＰが２０　ＷＰが０回復した！\n▼\n"), std::string::npos) << shown();
    EXPECT_EQ(ShopConfirm, (std::array<int32_t, 4>{0, 0, 0, 0}));
    EXPECT_FALSE(Command3[0]->Visible || Command3[1]->Visible);
    // The menu is drawn again with the money left, and the line's description follows it.
    EXPECT_NE(shown().find("手持ち:0en"), std::string::npos);
    EXPECT_TRUE(ends_with("…やさしくしてあげる…から…ね…(はぁと)\n")) << shown();
}

// 1600 pays for two purchases at 800 each. The steps are added to what is left rather than
// replacing it: 40 + 300 + 300 = 640.
TEST_F(ShopTest, QuietStepsAddThreeHundredEachTime) {
    Chara[0].Money = 1600;
    GameProgress.EncounterLeft = 40;
    open_at(2);
    buy();
    buy();
    EXPECT_EQ(GameProgress.EncounterLeft, 640);
    EXPECT_EQ(Chara[0].Money, 0);
    EXPECT_EQ(pages_answered, 6);
}

TEST_F(ShopTest, WholeMapMarksEveryCellOfTheCurrentFloorOnly) {
    Chara[0].Money = 1000;
    GameProgress.Floor = 3;
    open_at(3);
    buy();
    int seen = 0;
    // A marked cell on floor 3 counts 1 and one on another floor counts a million, so a single
    // stray mark pushes the sum far past the expected 10201.
    for (int f = 0; f < kAutoMapFloors; ++f)
        for (int y = 0; y < kAutoMapRows; ++y)
            for (int x = 0; x < kAutoMapCols; ++x) seen += AutoMap(x, y, f) != 0 ? (f == 3 ? 1 : 1000000) : 0;
    EXPECT_EQ(seen, 101 * 101);
    EXPECT_NE(shown().find("この階のマップがよくわかった。"), std::string::npos);
}

TEST_F(ShopTest, StatPurchasesAddTheirGainsRefillAndCapAt999) {
    // The pointer to member lets one loop body check four different stats; lo and hi bound the
    // gain, which may fall anywhere between them. The last two rows start near the cap: 990 has
    // room for only 9 and 998 for only 1, so there the gain is exact.
    struct Case { int line, price; int32_t StatusRecord::*stat; int32_t before; int lo, hi; const char* opening; };
    const Case cases[] = {
        {4, 800, &StatusRecord::MaxHP, 100, 16, 23, "ＨＰをいくらあげましょうかねえ…"},
        {5, 1600, &StatusRecord::MaxWP, 100, 7, 11, "ＷＰをいくらあげましょうかねえ…"},
        {6, 2000, &StatusRecord::Ofe, 100, 4, 6, "攻撃力いくらあげましょうかねえ…"},
        {7, 2000, &StatusRecord::Def, 100, 4, 6, "防御力いくらあげましょうかねえ…"},
        {4, 800, &StatusRecord::MaxHP, 990, 9, 9, "ＨＰをいくらあげましょうかねえ…"},
        {6, 2000, &StatusRecord::Ofe, 998, 1, 1, "攻撃力いくらあげましょうかねえ…"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The 5 on top of the price must be left over, which shows that exactly the price was
        // taken.
        Chara[0].Money = c.price + 5;
        Chara[0].*c.stat = c.before;
        // Nearly empty HP and WP make the refill visible on each row, including those that raise
        // only Ofe or Def.
        Chara[0].HP = 1;
        Chara[0].WP = 0;
        open_at(c.line);
        buy();
        int gain = Chara[0].*c.stat - c.before;
        EXPECT_GE(gain, c.lo);
        EXPECT_LE(gain, c.hi);
        EXPECT_LE(Chara[0].*c.stat, 999);
        EXPECT_EQ(Chara[0].HP, Chara[0].MaxHP);
        EXPECT_EQ(Chara[0].WP, Chara[0].MaxWP);
        EXPECT_EQ(Chara[0].Money, 5);
        EXPECT_NE(shown().find(c.opening), std::string::npos);
        EXPECT_NE(shown().find("んじゃ、"), std::string::npos);
        key('I');
    }
}

// The smallest gain of 16 would lead to 1006, so the limit stops at 999. HP must reach that new
// limit, not the old 990.
TEST_F(ShopTest, HpLimitAt990EndsAt999WithHpFull) {
    Chara[0].Money = 800;
    Chara[0].MaxHP = 990;
    Chara[0].HP = 500;
    open_at(4);
    buy();
    EXPECT_EQ(Chara[0].MaxHP, 999);
    EXPECT_EQ(Chara[0].HP, 999);
    EXPECT_EQ(Chara[0].Money, 0);
}

// The purchase grants exactly the 35 points still missing, so Exp goes from 100 to 135 and the
// level from 1 to 2. The talk names the same 35 in full-width digits.
TEST_F(ShopTest, LevelUpGivesTheMissingExperienceAndOneLevel) {
    Chara[0].Money = 7000;
    Chara[0].Exp = 100;
    Chara[0].NextExp = 35;
    Chara[0].NextExpBase = 10;
    Chara[0].HP = 3;
    open_at(8);
    buy();
    EXPECT_EQ(Chara[0].Exp, 135);
    EXPECT_EQ(Chara[0].Level, 2);
    EXPECT_EQ(Chara[0].NextExp, 12) << "a fresh NextExpBase of nearest(10 x 1.18)";
    EXPECT_EQ(Chara[0].HP, Chara[0].MaxHP);
    EXPECT_EQ(Chara[0].WP, Chara[0].MaxWP);
    // 50 is the starting limit and 16 the smallest HP gain checked here.
    EXPECT_GE(Chara[0].MaxHP, 50 + 16);
    EXPECT_EQ(Chara[0].Money, 0);
    EXPECT_NE(shown().find("３５あげるわね。"), std::string::npos) << shown();
    EXPECT_NE(shown().find("ジャンヌはレベル１　+　１になった！"), std::string::npos) << shown();
    EXPECT_NE(shown().find("ＯＦＥ　+　"), std::string::npos);
}

// At level 100 the stats still grow and refill, but the level does not reach 101 and NextExp stays
// 0 even though NextExpBase is 5000.
TEST_F(ShopTest, LevelUpAtTheTopLevelRaisesStatsButKeepsLevel100) {
    Chara[0].Money = 7000;
    Chara[0].Level = 100;
    Chara[0].NextExp = 0;
    Chara[0].NextExpBase = 5000;
    Chara[0].MaxHP = 500;
    open_at(8);
    buy();
    EXPECT_EQ(Chara[0].Level, 100);
    EXPECT_EQ(Chara[0].NextExp, 0);
    EXPECT_GT(Chara[0].MaxHP, 500);
    EXPECT_EQ(Chara[0].HP, Chara[0].MaxHP);
}

}  // namespace
