// Stairs and the floor table: climbing and going down between the game's floors, the
// floor scene that guards the stairs up, and the random enemy of a floor.
#include <map>

#include "platform/media/media.h"
#include "core/fixed_rolls.h"
#include "core/text_util.h"
#include "core/progress_record.h"
#include "test_dungeon_support.h"

using test_support::MapTest;
using test_support::Player;
using test_support::Use_Script;

// Drives Take_Stairs by the name of a staircase and Pick_Floor_Enemy by floor number, then checks
// what they leave in GameProgress. "UP" depends on FloorEventDone: with the floor's flag set she
// climbs at once, otherwise the floor's scene plays and its closing letter decides whether she
// climbs. Tests that expect a scene load a script and create a Player before taking the stairs,
// then read the pages it collected.
struct Stairs : MapTest {
    void SetUp() override {
        MapTest::SetUp();
        Load_Floor();
        GameProgress.PosX = 84;  // beside floor 1's stairs up at (85, 9)
        GameProgress.PosY = 9;
    }
    int beeps() { return platform::Media_Log().beeps; }
};

TEST_F(Stairs, GoingDownAtTheFirstStageOnlyBeeps) {
    for (const char* kind : {"DOWN", "DOWN2"}) {
        // Counted anew for each kind, because the first round has already added a beep to the log.
        int before = beeps();
        Take_Stairs(kind);
        EXPECT_EQ(beeps(), before + 1) << kind;
        EXPECT_EQ(GameProgress.Floor, 1) << kind;
        EXPECT_EQ(GameProgress.Stage, 1) << kind;
        EXPECT_EQ(GameProgress.PosX, 84) << kind;
    }
}

TEST_F(Stairs, UpAndDownArriveOnTheOppositeStairs) {
    // The flag is indexed by the floor she is leaving; without it "UP" would play floor 1's scene
    // instead of climbing.
    GameProgress.FloorEventDone[1] = 1;
    Take_Stairs("UP");
    EXPECT_EQ(GameProgress.Stage, 2);
    EXPECT_EQ(GameProgress.Floor, 2);
    EXPECT_EQ(GameProgress.PosX, 84) << "floor 2's stairs down";
    // PosX was 84 before the climb too, so only PosY, going from 9 to 16, shows that she was
    // moved.
    EXPECT_EQ(GameProgress.PosY, 16);
    EXPECT_EQ(Cell_Kind(84, 16), kStairsDown) << "floor 2's picture is loaded";
    Take_Stairs("DOWN");
    EXPECT_EQ(GameProgress.Stage, 1);
    EXPECT_EQ(GameProgress.Floor, 1);
    EXPECT_EQ(GameProgress.PosX, 85) << "floor 1's stairs up";
    EXPECT_EQ(GameProgress.PosY, 9);
}

TEST_F(Stairs, TheSecondKindKeepsHerPlaceAndTheStage) {
    // (30, 40) is a staircase on neither floor, so a search for arrival stairs would visibly move
    // her.
    GameProgress.PosX = 30;
    GameProgress.PosY = 40;
    Take_Stairs("UP2");
    EXPECT_EQ(GameProgress.Floor, 2);
    EXPECT_EQ(GameProgress.Stage, 1);
    EXPECT_EQ(GameProgress.PosX, 30);
    EXPECT_EQ(GameProgress.PosY, 40);
    // "UP2" left the stage at 1, where the first test gets only a beep for "DOWN2". At 2 the
    // stairs can be taken, and the value must survive the trip.
    GameProgress.Stage = 2;
    Take_Stairs("DOWN2");
    EXPECT_EQ(GameProgress.Floor, 1);
    EXPECT_EQ(GameProgress.Stage, 2);
    EXPECT_EQ(GameProgress.PosX, 30);
}

TEST_F(Stairs, UpBeforeAnyBattlePlaysTheFloorSceneNotTheOpening) {
    // The opening is included so that picking the wrong scene shows up as its page.
    Use_Script({"*001,the opening,D,$", "*006,the guardian of floor 1,O,$"});
    ASSERT_EQ(GameProgress.FloorEventNo, 0) << "a new game: no encounter has read the floor's row";
    Player player;
    Take_Stairs("UP");
    ASSERT_EQ(player.pages.size(), 1u);
    EXPECT_EQ(player.pages[0], "the guardian of floor 1");
    EXPECT_EQ(GameProgress.FloorEventNo, 6);
    EXPECT_EQ(GameProgress.Floor, 1) << "she stays below the stairs";
    EXPECT_EQ(GameProgress.PosX, 84);
    // The scene must leave nothing behind: its flag is cleared, the message hidden and Timer3
    // running again.
    EXPECT_EQ(GameProgress.SceneActive, 0);
    EXPECT_FALSE(Message->Visible);
    EXPECT_TRUE(Timer3.Enabled());
}

TEST_F(Stairs, UpPlaysTheSceneOfTheFloorSheStandsOn) {
    struct Case { int floor, stage, stale_scene; const char* page; };
    const Case cases[] = {
        {2, 2, 6, "the guardian of floor 2"},   // a battle on floor 1 last set the scene number
        {1, 1, 20, "the guardian of floor 1"},  // and back down again after one on floor 2
        {1, 1, 0, "the guardian of floor 1"},   // no battle yet
    };
    for (const Case& c : cases) {
        // Runs the fixture's set-up again so that no round starts from what the previous scene
        // left.
        SetUp();
        Use_Script({"*001,the opening,D,$", "*006,the guardian of floor 1,O,$", "*020,the guardian of floor 2,O,$"});
        GameProgress.Floor = c.floor;
        GameProgress.Stage = c.stage;
        GameProgress.FloorEventDone.fill(0);
        // Wrong on purpose: in the first case 6 is floor 1's scene while she stands on floor 2,
        // whose scene is 20. The right page appears only if the number is taken afresh from the
        // floor.
        GameProgress.FloorEventNo = c.stale_scene;
        Load_Floor();
        Player player;
        Take_Stairs("UP");
        ASSERT_EQ(player.pages.size(), 1u) << "floor " << c.floor << ": " << ::testing::PrintToString(player.pages);
        EXPECT_EQ(player.pages[0], c.page);
        EXPECT_EQ(GameProgress.Floor, c.floor) << "she stays below the stairs";
    }
}

TEST_F(Stairs, TheSceneEndingInUClimbsToTheNextFloor) {
    // The closing U, in place of the O used above, marks the floor as done and sends her up within
    // the same Take_Stairs call.
    Use_Script({"*001,the opening,D,$", "*006,you may pass,U,$"});
    Player player;
    Take_Stairs("UP");
    EXPECT_EQ(GameProgress.FloorEventDone[1], 1);
    EXPECT_EQ(GameProgress.FloorEventNo, 20) << "floor 2's scene is next";
    EXPECT_EQ(GameProgress.Stage, 2);
    EXPECT_EQ(GameProgress.Floor, 2);
    EXPECT_EQ(GameProgress.PosX, 84);
    EXPECT_EQ(GameProgress.PosY, 16);
    EXPECT_EQ(GameProgress.SceneActive, 0);
    EXPECT_TRUE(Timer3.Enabled());
}

TEST_F(Stairs, AnUnknownKindReloadsTheFloorInPlace) {
    Take_Stairs("SIDEWAYS");
    EXPECT_EQ(GameProgress.Floor, 1);
    EXPECT_EQ(GameProgress.PosX, 84);
    EXPECT_TRUE(Floor_Loaded());
}

// Pick_Floor_Enemy takes the floor as an argument, so these tests load no picture and leave
// GameProgress.Floor alone.
struct FloorTable : MapTest {};

TEST_F(FloorTable, EveryRowGivesItsEnemiesAndItsScene) {
    struct Case { int floor; const char* enemies; int scene; };
    const Case cases[] = {{1, "001 002 003 ", 6}, {4, "004 009 013 012 015 016 017 018 019 ", 40},
                          {8, "004 009 014 020 024 034 035 036 ", 80}, {9, "037 ", 90}};
    for (const Case& c : cases) {
        int enemy = Pick_Floor_Enemy(c.floor);
        EXPECT_EQ(GameProgress.FloorEnemies, c.enemies) << "floor " << c.floor;
        EXPECT_EQ(GameProgress.FloorEventNo, c.scene) << "floor " << c.floor;
        // Each entry is three digits and a space, so enemy 4 is looked up as "004 " and can only
        // match a whole entry.
        EXPECT_NE(std::string(c.enemies).find(Three_Digits(enemy) + " "), std::string::npos)
            << "floor " << c.floor << " picked " << enemy;
    }
}

TEST_F(FloorTable, EveryListedEnemyTurnsUp) {
    std::map<int, int> seen;
    for (int i = 0; i < 300; ++i) ++seen[Pick_Floor_Enemy(2)];
    // Checked before the loop below, since seen[enemy] would insert a missing enemy and raise the
    // size.
    EXPECT_EQ(seen.size(), 5u);
    // 300 picks over five enemies average 60 each; a bound of 30 leaves wide room for chance.
    for (int enemy : {3, 5, 6, 7, 8}) EXPECT_GT(seen[enemy], 30) << "enemy " << enemy;
}

TEST_F(FloorTable, TheRollPicksAnEntryByItsFifthOfTheRow) {
    // Floor 2 lists five enemies: 003 005 006 007 008.
    struct Case {
        double roll;
        int enemy;
    };
    // The index is the roll times five, rounded down: 0.1999 gives 0.9995, so entry 0 (enemy 3),
    // while 0.2 gives entry 1 (enemy 5). 0.9999 gives 4.9995 and stays on the last entry, enemy 8.
    const Case cases[] = {{0.0, 3}, {0.1999, 3}, {0.2, 5}, {0.5, 6}, {0.7999, 7}, {0.8, 8}, {0.9999, 8}};
    for (const Case& c : cases) {
        FixedRolls pin{c.roll};
        EXPECT_EQ(Pick_Floor_Enemy(2), c.enemy) << "roll " << c.roll;
    }
}
