// Scenes: the interpreter's commands, the choice buttons, the scripted battles and their
// resumption, and the game's own opening choice played both ways.
#include "battle/battle.h"
#include "platform/forms/events.h"
#include "scenes/ending.h"
#include "test_dungeon_support.h"
#include "core/battle_phase.h"
#include "core/progress_record.h"

using test_support::MapTest;
using test_support::Player;
using test_support::Use_Script;

struct Scenes : MapTest {
    // Plays record `first` as an entry point does; true when the program ended inside.
    bool play_from(int first) {
        Load_Record(first);
        Open_Message();
        try {
            Play_Scene();
        } catch (const platform::Program_End&) {
            return true;
        }
        return false;
    }
};

TEST_F(Scenes, ANumberGoesOnInTheOpenWindow) {
    Use_Script({"*001,one,002,$", "*002,two,O,$"});
    bool closed_between = false;
    platform::Timer watch("Watch");
    watch.handler = [&] { closed_between |= PageWait == 1 && !Message->Visible; };
    watch.Set_Interval(1);
    watch.Set_Enabled(true);
    Player player;
    EXPECT_FALSE(play_from(1));
    EXPECT_EQ(player.pages, (std::vector<std::string>{"one", "two"}));
    EXPECT_FALSE(closed_between);
}

TEST_F(Scenes, EachCommandEndsTheSceneItsOwnWay) {
    struct Case {
        const char* command;
        int boss, record, scene_active;
        bool map_timer;
    };
    const Case cases[] = {
        {"O", 0, 1, 0, true},          // back to the map
        {"E", 0, 1, 0, false},         // the ending takes over
        {"B004-010", 4, 10, 1, false}, // a battle; the record after it is loaded already
        {"C033-073", 33, 73, 1, false},
        {"L039-083\r\n", 39, 83, 1, false},
    };
    for (const Case& c : cases) {
        SetUp();
        Use_Script({std::string("*001,text,") + c.command + ",$", "*010,x,O,$", "*073,x,O,$", "*083,x,O,$"});
        GameProgress.SceneActive = 1;
        BossEnemyNo = 0;
        Player player;
        EXPECT_FALSE(play_from(1)) << c.command;
        EXPECT_EQ(player.pages.size(), 1u) << c.command;
        EXPECT_EQ(BossEnemyNo, c.boss) << c.command;
        EXPECT_EQ(Record.Number, c.record) << c.command;
        EXPECT_EQ(GameProgress.SceneActive, c.scene_active) << c.command;
        EXPECT_EQ(Timer3.Enabled(), c.map_timer) << c.command;
        EXPECT_FALSE(Message->Visible) << c.command << ": the window is closed";
    }
}

TEST_F(Scenes, DClosesTheWindowAndEndsTheProgram) {
    Use_Script({"*001,farewell,D,$"});
    GameProgress.SceneActive = 1;
    Player player;
    EXPECT_TRUE(play_from(1));
    EXPECT_TRUE(platform::Program_Ended());
    EXPECT_FALSE(Message->Visible);
    EXPECT_EQ(GameProgress.SceneActive, 0);
}

TEST_F(Scenes, AStrayLetterGoesOnWithTheFirstRecord) {
    Use_Script({"*001,first,O,$", "*007,stray,X,$"});
    Player player;
    EXPECT_FALSE(play_from(7));
    EXPECT_EQ(player.pages, (std::vector<std::string>{"stray", "first"}));
    EXPECT_EQ(Record.Number, 0) << "record 001's text under the number 0";
}

TEST_F(Scenes, TheChoiceButtonsLeadToTheirRecords) {
    for (int choice : {1, 2}) {
        SetUp();
        Use_Script({"*002,pick\\n1：yes\\n2：no,H005-003,$", "*003,said no,O,$", "*005,said yes,O,$"});
        bool buttons_had_focus = false;
        platform::Timer watch("Watch");
        watch.handler = [&] { buttons_had_focus |= Command2[0]->Visible && Command2[0]->Has_Focus(); };
        watch.Set_Interval(1);
        watch.Set_Enabled(true);
        Player player({choice});
        EXPECT_FALSE(play_from(2));
        ASSERT_EQ(player.pages.size(), 2u);
        EXPECT_EQ(player.pages[1], choice == 1 ? "said yes" : "said no");
        EXPECT_TRUE(buttons_had_focus) << "the first button takes the focus";
        EXPECT_FALSE(Command2[0]->Visible);
        EXPECT_FALSE(Command2[1]->Visible);
    }
}

TEST_F(Scenes, AWonScriptedBattleResumesWithTheLoadedRecord) {
    Use_Script({"*008,fight me,B004-010,$", "*010,you won,O,$"});
    GameProgress.SceneActive = 1;
    Player player;
    play_from(8);
    EXPECT_FALSE(Message->Visible);
    Resume_Scene();  // what the battle does after a win while SceneActive is 1
    EXPECT_EQ(player.pages, (std::vector<std::string>{"fight me", "you won"}));
    EXPECT_EQ(GameProgress.SceneActive, 0);
    EXPECT_TRUE(Timer3.Enabled());
}

// A guardian's scene plays from the map (its timer runs) and ends in a battle: from then on
// the map takes no key until the battle is over, also when a won battle's scene goes on into
// the next battle.  (Taking keys until the battle's first tick let a step start a random
// battle in its place, whose win then went on with the guardian's scene as if she had won.)
TEST_F(Scenes, NoMapKeyBetweenASceneBattleAndItsFirstTick) {
    Use_Script({"*008,fight me,B004-010,$", "*010,again,B005-011,$", "*011,you won,O,$"});
    Timer3.Set_Enabled(true);
    GameProgress.SceneActive = 1;
    Player player;
    play_from(8);
    EXPECT_TRUE(Timer1.Enabled()) << "the battle is entered";
    EXPECT_FALSE(Timer3.Enabled()) << "the map waits for the battle";
    Timer1.Set_Enabled(false);
    BattlePhase = kPhaseLeave;
    Leave_Battle();  // won: the scene goes on into its next battle
    EXPECT_EQ(BossEnemyNo, 5);
    EXPECT_TRUE(Timer1.Enabled());
    EXPECT_FALSE(Timer3.Enabled()) << "the map waits for the next battle too";
    Timer1.Set_Enabled(false);
    Leave_Battle();
    EXPECT_EQ(player.pages, (std::vector<std::string>{"fight me", "again", "you won"}));
    EXPECT_EQ(GameProgress.SceneActive, 0);
    EXPECT_TRUE(Timer3.Enabled()) << "the scene is over: the map takes keys again";
}

TEST_F(Scenes, TheOpeningsSecondChoiceReturnsToTheMap) {
    Player player({2});
    EXPECT_FALSE(play_from(2));
    EXPECT_EQ(player.pages.size(), 12u + 7u) << "record 002's twelve pages, then record 003's seven";
    EXPECT_EQ(Record.Number, 3);
    EXPECT_EQ(GameProgress.SceneActive, 0);
    EXPECT_TRUE(Timer3.Enabled());
    EXPECT_FALSE(Message->Visible);
}

TEST_F(Scenes, TheOpeningsFirstChoiceEndsTheProgram) {
    Player player({1});
    EXPECT_TRUE(play_from(2));
    EXPECT_EQ(player.pages.size(), 12u + 3u);
    EXPECT_EQ(Record.Number, 5);
}
