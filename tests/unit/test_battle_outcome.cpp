// Victory, rewards and level-ups, defeat, and leaving the battle.
#include <algorithm>
#include <cctype>
#include <set>

#include "platform/forms/caption.h"
#include "sound/sound.h"
#include "status/status_model.h"
#include "test_battle_fixture.h"
#include "core/battle_menu.h"
#include "core/fixed_rolls.h"
#include "core/battle_phase.h"
#include "core/progress_record.h"
#include "core/status_record.h"

using BattleOutcome = BattleTest;

// 40 points against a NextExp of 10 leave -30, and each level adds the next base: -30 + 12 = -18,
// + 14 = -4, + 17 = 13. That makes three levels, 1 to 4, with 13 points still to go. The log must
// sum them up in one "1 + 3" line, not one line per level.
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
    // The points are taken out of the enemy's record as they are paid, so paying again needs a new
    // value there.
    EXPECT_EQ(Chara[1].Exp, 0);
    EXPECT_EQ(Count_Of(text, "はレベル"), 1);
    EXPECT_NE(text.find("ジャンヌはレベル1 + 3になった！\r\n"), std::string::npos) << text;
    // The Growth globals hold the sum over all the levels gained, as left by Give_Rewards, and the
    // line is built from them because the growth is not fixed. The uneven blanks are part of the
    // text.
    std::string gains = "HP + " + std::to_string(GrowthHP) + "  WP + " + std::to_string(GrowthWP) + " OFE + " +
                        std::to_string(GrowthOfe) + "  DEF + " + std::to_string(GrowthDef) + "\r\n";
    EXPECT_NE(text.find(gains), std::string::npos) << text;
    // At least 16 HP a level, so 48 for three.
    EXPECT_GE(GrowthHP, 3 * 16);
    EXPECT_EQ(h.MaxHP, 50 + GrowthHP);
    EXPECT_EQ(h.HP, h.MaxHP);
    // Give_Rewards adds this line just when LearnedSkills has something in it, so the check
    // depends on it too.
    if (!LearnedSkills.empty()) { EXPECT_NE(text.find(LearnedSkills + "履修！ \r\n"), std::string::npos); }
    // -1 marks this enemy as beaten; from then on the battle band shows its numbers in place of
    // question marks.
    EXPECT_EQ(GameProgress.DefeatedFlags[2], -1);
}

TEST_F(BattleOutcome, ALevelComesWhenTheExperienceReachesItsThresholdExactly) {
    // NextExp 10 from NextExpBase 10: the next base is 12 (11.8 to the nearest), so 22 points
    // make a second level exactly and 21 fall one short of it.
    struct Case {
        int32_t enemy_exp, levels, next_exp;
    };
    // Traced from 10: 9 points leave 1; 10 leave 0, which is already a level, and 0 + 12 = 12; 11
    // leave -1 + 12 = 11; 21 leave -11 + 12 = 1; 22 leave -12 + 12 = 0, a second level, and 0 + 14
    // = 14.
    const Case cases[] = {{9, 0, 1}, {10, 1, 12}, {11, 1, 11}, {21, 1, 1}, {22, 2, 14}};
    for (const Case& c : cases) {
        SetUp();
        StatusRecord& h = Chara[0];
        h.Level = 1;
        h.Exp = 0;
        h.NextExp = h.NextExpBase = 10;
        Chara[1].Exp = c.enemy_exp;
        std::string text;
        Give_Rewards(text, 0);
        EXPECT_EQ(h.Level, 1 + c.levels) << c.enemy_exp << " points";
        EXPECT_EQ(h.NextExp, c.next_exp) << c.enemy_exp << " points";
        EXPECT_EQ(Count_Of(text, "はレベル"), c.levels > 0 ? 1 : 0) << c.enemy_exp << " points";
    }
}

// 100000 points would pay for many levels, but the climb ends at 100 and NextExp is set to 0
// instead of staying negative. A later reward still adds to Exp, yet it gives no level and writes
// no text, although a NextExp of 0 would otherwise mean a level is due.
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

// Both sums are held at 999999999. At level 100 no level-up can interfere with the figures.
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
    // The enemy's Money is cut to what she could really take: 999999999 - 999999000 = 999 of the
    // 5000.
    EXPECT_EQ(Chara[1].Money, 999);
}

TEST_F(BattleOutcome, VictoryMessagesAndMusic) {
    Chara[1].Exp = 3;
    Chara[1].Money = 2;
    // 50 points to go, so the 3 gained bring no level and the log holds just the plain victory
    // lines.
    Chara[0].NextExp = 50;
    std::string text;
    Victory(text);
    // Both lines are searched for as one string, which also fixes their order and that nothing
    // stands between them.
    EXPECT_NE(BattleLog.find("スライムをやっつけた！！\r\nけいけんち 3ポイント獲得\r\n"), std::string::npos) << BattleLog;
    EXPECT_NE(BattleLog.find("おかね 2えん 獲得\r\n"), std::string::npos);
    EXPECT_EQ(Chara[0].Money, 2);
    EXPECT_EQ(BgmNo, 3);
    EXPECT_EQ(MenuState, kMenuBattleOver);
    EXPECT_EQ(BattlePhase, kPhaseOver);
}

TEST_F(BattleOutcome, DefeatTakesHalfTheMoney) {
    struct Case { int money, stolen, left; };
    // The stolen half is rounded down and she keeps the odd coin: 7 / 2 = 3 stolen, 4 left. With 1
    // or 0 nothing is taken, but the line is still written, with a 0.
    const Case cases[] = {{7, 3, 4}, {1, 0, 1}, {0, 0, 0}, {1000, 500, 500}};
    for (const Case& c : cases) {
        SetUp();
        Chara[0].Money = c.money;
        // Both flags are raised first, so the zeros checked below can come only from Defeat.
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
        EXPECT_EQ(MenuState, kMenuBattleOver);
    }
}

TEST_F(BattleOutcome, LeavingAfterADefeatKeepsOneHpAndTheDueRegenerationForTheNextStep) {
    // The step that started the battle made the regeneration due; it is not paid on leaving.
    Chara[0].HP = 0;
    // With room up to 50 HP, a regeneration paid on leaving would show as more than 1 HP.
    Chara[0].MaxHP = 50;
    GameProgress.RegenEvery = 7;
    GameProgress.RegenSteps = 7;
    BattlePhase = kPhaseLeave;
    Leave_Battle();
    EXPECT_EQ(Chara[0].HP, 1);
    EXPECT_EQ(GameProgress.RegenSteps, 7);
    // The caption must already say 1 and not 0, so the status has to be drawn after the HP is
    // repaired.
    EXPECT_NE(Fie_Status->Caption.find("HP:  1/ 50"), std::string::npos) << "the map's status is drawn";
}

// Everything is put in the state opposite to the one expected: negative HP, an ailment and a bonus
// on her, a sleeping enemy, the battle timer running and Timer3 stopped. Leave_Battle has to
// change each of them, or the next battle would start with leftovers of this one.
TEST_F(BattleOutcome, LeavingRepairsAndReturnsToTheMap) {
    Chara[0].HP = -5;
    Chara[0].Burn = 3;
    Chara[0].OfeBonus = 9;
    Chara[1].Sleep = 2;
    SleepBlackout = 1;
    Timer1.Set_Enabled(true);
    Timer3.Set_Enabled(false);
    BattlePhase = kPhaseLeave;
    Leave_Battle();
    EXPECT_EQ(Chara[0].HP, 1);
    EXPECT_EQ(Chara[0].Burn, 0);
    EXPECT_EQ(Chara[0].OfeBonus, 0);
    // The enemy's record is filled anew, name included, and not just cured.
    EXPECT_EQ(Chara[1].Name, "兵士A");
    EXPECT_EQ(Chara[1].Sleep, 0);
    EXPECT_EQ(SleepBlackout, 0);
    EXPECT_EQ(BattlePhase, kPhaseSetUp);
    EXPECT_EQ(BgmNo, 5);
    // The next encounter is rolled here without pinned rolls, so only its range can be checked.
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

TEST_F(BattleOutcome, LeavingCountsTheNextEncounterFrom25To115Steps) {
    // 90 x r + 25 to the nearest: the lowest roll gives 25, the highest 115.
    struct Case {
        double roll;
        int32_t steps;
    };
    // 90 x 0.25 + 25 = 47.5 goes up to 48, and 90 x 0.994 + 25 = 114.46 goes down to 114. A roll
    // just below 1 comes to 115.
    const Case cases[] = {{0.0, 25}, {0.5, 70}, {0.25, 48}, {0.9999999, 115}, {0.994, 114}};
    for (const Case& c : cases) {
        SetUp();
        BattlePhase = kPhaseLeave;
        // Pinned after SetUp, so that Drawn counts the rolls of Leave_Battle alone.
        FixedRolls pin{c.roll};
        Leave_Battle();
        EXPECT_EQ(GameProgress.EncounterLeft, c.steps) << "roll " << c.roll;
        EXPECT_EQ(pin.Drawn(), 1u) << "leaving draws one roll";
    }
}

namespace {

// Reads the message window as a player does: for how long each text was on view, and what was
// on view while the window waited for her.  She presses "つづき" once a page has waited 600 ms.
struct Reader {
    platform::Timer timer{"Reader"};
    std::vector<std::vector<std::string>> seen;  // the lines on view, every 5 ms
    std::set<std::string> read;                  // lines on view while a page waited for "つづき"
    int page_waits = 0, waited_ms = 0;
    // The handler keeps a pointer to this Reader, so a Reader must stay where it was made: a
    // copy's timer would still write into the first one. It runs while Victory is waiting, and its
    // click is what lets Victory go on from a page.
    Reader() {
        timer.handler = [this] {
            std::vector<std::string> lines = on_view();
            seen.push_back(lines);
            if (BattlePageWait != 1) return;
            read.insert(lines.begin(), lines.end());
            // waited_ms is 0 only at the first tick of a page's wait, so each page counts once.
            // The reset before the click gets it ready for the next page.
            if (waited_ms == 0) ++page_waits;
            waited_ms += 5;
            EXPECT_EQ(Command9[0]->Caption, "つづき");
            EXPECT_TRUE(Command9[0]->Has_Focus()) << "つづき has the focus";
            if (waited_ms >= 600) {
                waited_ms = 0;
                Command9_Click(0);
            }
        };
        timer.Set_Interval(5);
        timer.Set_Enabled(true);
    }
    static std::vector<std::string> on_view() {
        platform::Caption_Layout l = platform::Layout_Caption(*mess);
        // The division drops a line that would show only in part.
        size_t room = size_t(mess->Height / l.line_height);  // lines below the label's bottom are not seen
        if (l.lines.size() > room) l.lines.resize(room);
        return l.lines;
    }
    // Each snapshot stands for 5 ms, so 80 of them make 400 ms. Separate spells on view are added
    // together.
    int ms_on_view(const std::string& line) const {
        int ms = 0;
        for (const auto& lines : seen)
            if (std::find(lines.begin(), lines.end(), line) != lines.end()) ms += 5;
        return ms;
    }
};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    // Skips the two characters of each line break. "a\r\nb\r\n" gives a and b with no empty line
    // after them, and a last line without a break is still taken.
    for (size_t at = 0, end; at < text.size(); at = end + 2) {
        end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
    }
    return lines;
}

}  // namespace

TEST_F(BattleOutcome, EveryLineOfAVictoryIsReadBeforeTheBattleCanBeLeft) {
    // No level, whose three lines fit the window; one level with its skills, which waits for
    // "つづき" before the level-up and before the money; and a jump of many levels whose learned
    // skills alone take more lines than the window has.
    struct Case {
        int32_t exp;
        const char* what;
        int page_waits;
    };
    // With 10 points to go, 3 give no level, and 12 give one: -2 + 12 = 10 left.
    for (const Case& c : {Case{3, "no level", 0}, Case{12, "one level", 2}, Case{9000, "many levels", 3}}) {
        SetUp();
        StatusRecord& h = Chara[0];
        h.Level = 1;
        h.Exp = 0;
        h.NextExp = h.NextExpBase = 10;
        Chara[1].Exp = c.exp;
        Chara[1].Money = 123456;
        // Made before Victory, so that its timer is already running when the first message
        // appears; one for each case, so the counts start from nothing.
        Reader reader;
        std::string text;
        Victory(text);
        if (c.page_waits > 0) {
            // Without skills to list, the text would be shorter and the expected page waits would
            // not hold.
            ASSERT_FALSE(LearnedSkills.empty()) << c.what << ": the case should teach skills";
        }
        EXPECT_EQ(MenuState, kMenuBattleOver);
        EXPECT_EQ(BattlePaging, 0);
        EXPECT_EQ(Command9[0]->Caption, "つづき");
        std::vector<std::string> last = Reader::on_view();
        // Victory has returned and no page is waiting any more, so the handler does not record
        // this last view; it is added by hand.
        reader.read.insert(last.begin(), last.end());  // on view as "つづき" leads back to the map
        ASSERT_FALSE(last.empty());
        EXPECT_EQ(last.back(), "おかね 123456えん 獲得") << c.what << ": the newest line shows at つづき";
        EXPECT_EQ(reader.page_waits, c.page_waits) << c.what;
        const std::vector<std::string> victory = lines_of(BattleLog);
        // Three lines at least: the enemy beaten, the experience and the money. A level adds its
        // own line, the gains and the skills.
        ASSERT_GE(victory.size(), c.page_waits ? 6u : 3u) << BattleLog;
        for (const std::string& line : victory)  // as the window breaks it, line by line
            for (const std::string& piece : platform::Wrap_Text(line, mess->Font, mess->Width)) {
                EXPECT_GE(reader.ms_on_view(piece), 400) << c.what << ": \"" << piece << "\" was not on view long enough";
                EXPECT_EQ(reader.read.count(piece), 1u)
                    << c.what << ": \"" << piece << "\" was gone before the window waited";
            }
        for (const auto& lines : reader.seen)
            for (size_t i = 1; i < lines.size(); ++i) {
                // Empty lines are ruled out first, since back() must not be called on them. The
                // casts are needed because the bytes of Japanese text can be negative as char,
                // which isdigit does not accept.
                bool split = !lines[i - 1].empty() && !lines[i].empty() && std::isdigit(uint8_t(lines[i - 1].back())) &&
                             std::isdigit(uint8_t(lines[i][0]));
                EXPECT_FALSE(split) << "a number is broken between \"" << lines[i - 1] << "\" and \"" << lines[i] << "\"";
            }
    }
}
