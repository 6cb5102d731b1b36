// Walking: the loop while an arrow is held, walls, the encounter count-down, the step
// timing by walking speed, regeneration, and stairs and warps met on the way.
#include "platform/clock.h"
#include "test_dungeon_support.h"
#include "core/auto_map.h"
#include "core/fixed_rolls.h"
#include "core/input_state.h"
#include "core/progress_record.h"
#include "core/status_record.h"

using test_support::MapTest;
using test_support::Use_Floor;

namespace {

// Lets go of the arrow after `ms` ms, as Form_KeyUp does.
struct ReleaseAfter {
    // The handler keeps a pointer to this object, so the object must stay where it is and outlive
    // the walk.
    platform::Timer timer{"Release"};
    explicit ReleaseAfter(int ms) {
        timer.handler = [this] {
            // 39 is the right arrow, the same code that walk_right puts into ButtonOn. The timer
            // then turns itself off, so the key is released once.
            Form_KeyUp(39, 0);
            timer.Set_Enabled(false);
        };
        timer.Set_Interval(ms);
        timer.Set_Enabled(true);
    }
};

const std::vector<std::string> kCorridor = {"##########################", "#........................#",
                                            "##########################"};

}  // namespace

struct Walking : MapTest {
    void SetUp() override {
        MapTest::SetUp();
        Use_Floor(kCorridor);
        GameProgress.PosX = 1;
        GameProgress.PosY = 1;
    }
    // Setting ButtonOn stands in for the key press. Walk returns when the arrow is released or
    // something on the way ends the walk, so a test must arrange one of the two. The result is the
    // ticks it took.
    uint32_t walk_right() {
        uint32_t start = platform::Tick();
        ButtonOn = 39;
        Walk();
        return platform::Tick() - start;
    }
};

TEST_F(Walking, HoldingTheArrowWalksUntilTheStepAfterTheRelease) {
    // A step at medium speed: 1 ms wait, four 40 ms scroll waits, the 40 ms wait: 207 ticks.
    struct Case { int release_ms, steps; };
    // Steps end at ticks 207, 414 and 621. A release at 300 falls into the second step, which is
    // still completed, so she has moved two cells.
    for (const Case& c : {Case{100, 1}, Case{300, 2}, Case{500, 3}}) {
        // Position, steps and count-downs carry over between walks, so each case needs the whole
        // set-up again.
        SetUp();
        ReleaseAfter release(c.release_ms);
        walk_right();
        EXPECT_EQ(GameProgress.PosX, 1 + c.steps) << "released at " << c.release_ms;
        EXPECT_EQ(GameProgress.Steps, c.steps);
        EXPECT_EQ(GameProgress.EncounterLeft, 50 - c.steps);
        EXPECT_EQ(GameProgress.RegenSteps, c.steps);
        EXPECT_EQ(GameProgress.InputLock, 0) << "the scroll has given the input back";
        EXPECT_EQ(ButtonOn, 0);
    }
}

TEST_F(Walking, AStepLastsItsScrollFramesAndTheWaits) {
    struct Case { int speed, frames; };
    for (const Case& c : {Case{5, 2}, Case{10, 4}, Case{15, 6}}) {
        SetUp();
        WalkSpeed = c.speed;
        // 10 ms lies within the first step at all three speeds, so exactly one step is timed.
        ReleaseAfter release(10);
        uint32_t took = walk_right();
        EXPECT_EQ(GameProgress.Steps, 1);
        // The 1 ms wait takes 2 ticks and a 40 ms wait 41. Speed 5 gives 2 + 82 + 41 = 125 ticks,
        // speed 15 gives 2 + 246 + 41 = 289.
        EXPECT_EQ(took, uint32_t(2 + 41 * c.frames + 41)) << "walking speed " << c.speed;
    }
}

TEST_F(Walking, AWallStopsHerButMarksTheAutoMapAndKeepsPolling) {
    GameProgress.PosX = 24;  // the corridor's east end
    ReleaseAfter release(100);
    uint32_t took = walk_right();
    EXPECT_EQ(GameProgress.PosX, 24);
    EXPECT_EQ(GameProgress.Steps, 0);
    EXPECT_EQ(GameProgress.EncounterLeft, 50);
    EXPECT_GE(took, 100u) << "the loop polls until the key is released";
    // From (24, 1) the marked cells are x 22 to 26 and y up to 3, with the row above the picture
    // left out. Marks reach through walls: (26, 3) lies beyond the corridor.
    EXPECT_EQ(AutoMap(22, 0, 1), 1) << "the 5 x 5 cells around her are seen";
    EXPECT_EQ(AutoMap(26, 3, 1), 1);
    EXPECT_EQ(AutoMap(21, 1, 1), 0) << "three cells away is not seen";
    EXPECT_EQ(AutoMap(27, 1, 1), 0);
}

TEST_F(Walking, TheBattleIsDueOnTheStepThatRunsTheCountDownOut) {
    GameProgress.EncounterLeft = 2;
    bool last_step_scrolled = false;
    platform::Timer watch("Watch");
    watch.handler = [&] {
        // Steps already at 2 while the input is locked means that the second step was counted
        // first and scrolled afterwards. 4 is the lock value of a scroll at medium speed.
        if (GameProgress.Steps == 2 && GameProgress.InputLock == 4) last_step_scrolled = true;
    };
    watch.Set_Interval(1);
    watch.Set_Enabled(true);
    walk_right();  // nobody lets go: the count-down ends the walk
    EXPECT_EQ(GameProgress.EncounterLeft, 0);
    EXPECT_EQ(GameProgress.Steps, 2);
    EXPECT_EQ(GameProgress.PosX, 3);
    EXPECT_TRUE(last_step_scrolled) << "the step that brings the battle is still scrolled";
}

TEST_F(Walking, RegenerationEverySeventhStepStaysWithinTheMaximum) {
    struct Case { int hp, wp, regen_steps, hp_after, regen_after; };
    // Seven is a threshold: 9 steps also regenerate once and reset the count to 0, with no
    // remainder of 2 kept. 6 stays 6, since After_Step itself does not count the step. The second
    // case is already at the maximum of 50 HP.
    const Case cases[] = {{40, 15, 7, 41, 0}, {50, 15, 7, 50, 0}, {40, 15, 6, 40, 6}, {40, 15, 9, 41, 0}};
    for (const Case& c : cases) {
        Chara[0].HP = c.hp;
        Chara[0].WP = c.wp;
        GameProgress.RegenSteps = c.regen_steps;
        After_Step();
        EXPECT_EQ(Chara[0].HP, c.hp_after) << "HP " << c.hp << " after " << c.regen_steps << " steps";
        EXPECT_EQ(Chara[0].WP, 15) << "WP never passes its maximum";
        EXPECT_EQ(GameProgress.RegenSteps, c.regen_after);
    }
}

TEST_F(Walking, AboutOneRegenerationInThreeGivesAWpBack) {
    // The high maximum keeps the cap out of the way. A chance of one third over 300 tries averages
    // 100, with a standard deviation of about 8, so 70 and 130 leave wide room for chance.
    Chara[0].MaxWP = 1000;
    Chara[0].WP = 0;
    for (int i = 0; i < 300; ++i) {
        // After_Step resets the count when it regenerates, so it is set to 7 again for the next
        // try.
        GameProgress.RegenSteps = 7;
        After_Step();
    }
    EXPECT_GT(Chara[0].WP, 70);
    EXPECT_LT(Chara[0].WP, 130);
}

TEST_F(Walking, ARegenerationGivesAWpBackWhenItsRollIsBelowAThird) {
    // 0.333 and 0.334 lie on either side of one third and pin the comparison down without chance.
    for (auto [roll, wp] : {std::pair{0.0, 1}, {0.333, 1}, {0.334, 0}, {0.999, 0}}) {
        Chara[0].WP = 0;
        GameProgress.RegenSteps = 7;
        FixedRolls pin{roll};
        After_Step();
        EXPECT_EQ(Chara[0].WP, wp) << "roll " << roll;
    }
}

TEST_F(Walking, SevenStepsGiveOneHp) {
    Chara[0].HP = 30;
    // The seventh step runs from tick 1242 to 1449, and the release at 1342 falls into it.
    ReleaseAfter release(207 * 6 + 100);
    walk_right();
    EXPECT_EQ(GameProgress.Steps, 7);
    EXPECT_EQ(Chara[0].HP, 31);
}

TEST_F(Walking, StairsAreTakenWithoutSteppingOnThem) {
    Use_Floor({"####", "#.U#", "####"});
    // With the scene marked as done, the stairs lead straight to the next floor. Nobody releases
    // the arrow here: taking the stairs ends the walk.
    GameProgress.FloorEventDone[1] = 1;  // the guardian scene of stage 1 is over
    // A key still waiting to be handled must not carry over to the new floor; it is cleared on the
    // way.
    KeyCode = 'Q';
    walk_right();
    EXPECT_EQ(GameProgress.Floor, 2);
    EXPECT_EQ(GameProgress.Stage, 2);
    EXPECT_EQ(GameProgress.PosX, 84) << "she arrives on floor 2's stairs down";
    EXPECT_EQ(GameProgress.PosY, 16);
    EXPECT_EQ(GameProgress.Steps, 0);
    EXPECT_EQ(KeyCode, 0);
}

TEST_F(Walking, AWarpSlidesHerOnWithoutCountingSteps) {
    Use_Floor({"######", "#.W#.#", "######"});
    // After the slide the wall at x 5 blocks her, and the loop goes on polling until this late
    // release.
    ReleaseAfter release(5000);
    walk_right();
    EXPECT_EQ(GameProgress.PosX, 4) << "onto the warp, then through the wall on its right";
    EXPECT_EQ(GameProgress.PosY, 1);
    EXPECT_EQ(GameProgress.Steps, 0);
    EXPECT_EQ(GameProgress.EncounterLeft, 50);
}

struct Warps : MapTest {};

TEST_F(Warps, TheFirstWallInTheOrderLeftRightUpDownIsTheWay) {
    struct Case { std::vector<std::string> floor; int end_x, end_y, arrow; const char* what; };
    // She slides through the wall to the first open cell behind it. In the first case left and up
    // are both wall; left comes first, so she goes from x 3 through x 2 to x 1, and LastArrow
    // becomes 37.
    const Case cases[] = {
        {{"#######", "#######", "#.#W..#", "###.###", "#######"}, 1, 2, 37, "walls left and up: left"},
        {{"#######", "###.###", "#..W#.#", "###.###", "#######"}, 5, 2, 39, "only right is wall"},
        {{"#######", "###.###", "###.###", "#..W..#", "#######", "###.###"}, 3, 5, 40, "only down is wall"},
        {{"#######", "###.###", "#..W..#", "###.###", "#######"}, 3, 2, 0, "no wall: nothing happens"},
    };
    for (const Case& c : cases) {
        Use_Floor(c.floor);
        GameProgress.PosX = 3;
        // The warp is in column 3 on every floor, but in row 3 on the one that needs room above
        // it.
        GameProgress.PosY = c.floor[2][3] == 'W' ? 2 : 3;
        GameProgress.LastArrow = 0;
        Warp_Slide();
        EXPECT_EQ(GameProgress.PosX, c.end_x) << c.what;
        EXPECT_EQ(GameProgress.PosY, c.end_y) << c.what;
        EXPECT_EQ(GameProgress.LastArrow, c.arrow) << c.what;
    }
}

TEST_F(Warps, TheSlideStopsAtThePictureBorder) {
    // The wall on the left has no open cell behind it, so the slide ends on x 0 although that cell
    // is wall itself.
    Use_Floor({"####", "#W.#", "####"});  // walls from the warp to the left edge
    GameProgress.PosX = 1;
    GameProgress.PosY = 1;
    Warp_Slide();
    EXPECT_EQ(GameProgress.PosX, 0) << "the last cell inside the picture";
    EXPECT_EQ(GameProgress.PosY, 1);
    EXPECT_EQ(AutoMap(0, 1, 1), 0) << "the slide marks nothing";
    EXPECT_EQ(GameProgress.Steps, 0);
}
