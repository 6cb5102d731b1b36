// Floors: cell kinds from pixel colours, the arrival search, and the game's own floors.
#include "test_dungeon_support.h"
#include "core/input_state.h"
#include "core/progress_record.h"

using test_support::MapTest;
using test_support::Use_Floor;

// Checks how a floor picture turns into cells, one pixel to a cell, and how stairs are found on
// it. Some tests paint a small floor with Use_Floor or hand a surface to Map_Map; the others let
// Load_Floor put the game's own picture in place. Find_Cell answers through GameProgress.PosX and
// PosY, so the tests set that shared state first and read it back after the call.
struct Floors : MapTest {};

TEST_F(Floors, EveryColourHasItsKindAndEverythingElseIsWall) {
    // The n-th letter paints column n of its row, counted from 0, so 'r' is the cell at x = 2 in
    // the cases below.
    Use_Floor({"#.rUDWud", "#"});
    platform::Surface odd(100, 100, 0x000000);
    struct Case { int x, y, kind; const char* what; };
    const Case cases[] = {
        {0, 0, kWall, "black"},   {1, 0, kFloor, "white"},      {2, 0, kFloor, "(1, 0, 0) is floor, not wall"},
        {3, 0, kStairsUp, "red"}, {4, 0, kStairsDown, "blue"},  {5, 0, kWarp, "green"},
        {6, 0, kStairsUp2, "yellow"}, {7, 0, kStairsDown2, "cyan"},
        {-1, 0, kWall, "left of the picture"}, {0, -1, kWall, "above the picture"},
        {100, 0, kWall, "one past the last column"}, {0, 100, kWall, "one past the last row"},
    };
    for (const Case& c : cases) EXPECT_EQ(Cell_Kind(c.x, c.y), c.kind) << c.what;
    EXPECT_EQ(Cell_Colour(1, 0), 0xFFFFFF);
    // -1 lies outside 0x000000 to 0xFFFFFF, so it cannot be mistaken for black.
    EXPECT_EQ(Cell_Colour(100, 5), -1) << "outside the picture there is no colour";
}

TEST_F(Floors, AnyOtherColourIsWall) {
    platform::Surface floor(100, 100, 0x000000);
    // Apart from the grey, each is one step away from a known colour, such as 0xFE0000 beside red
    // 0xFF0000: the match must be exact.
    const platform::Colour others[] = {0x808080, 0xFE0000, 0x000001, 0xFFFFFE, 0x00FF01};
    for (int i = 0; i < 5; ++i) floor.set(i, 0, others[i]);
    Map_Map->Set_Picture(floor);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Cell_Kind(i, 0), kWall) << std::hex << others[i];
}

TEST_F(Floors, FindCellSearchesColumnByColumn) {
    // Two "UP" cells: (5, 0) comes first row-wise, (3, 2) column-wise.
    Use_Floor({".....U", "......", "...U.."});
    GameProgress.PosX = 1;
    GameProgress.PosY = 1;
    Find_Cell(kStairsUp);
    EXPECT_EQ(GameProgress.PosX, 3);
    EXPECT_EQ(GameProgress.PosY, 2);
    Find_Cell(kWarp);  // none on this floor: she stays where she is
    EXPECT_EQ(GameProgress.PosX, 3);
    EXPECT_EQ(GameProgress.PosY, 2);
}

TEST_F(Floors, TheGameFloorsHaveTheirStairsWhereTheStoryNeedsThem) {
    struct Case { int floor, down_x, down_y, up_x, up_y; };
    const Case cases[] = {{1, 7, 3, 85, 9},   {2, 84, 16, 7, 6},  {3, 7, 31, 92, 81}, {4, 8, 5, 82, 92},
                          {5, 12, 5, 16, 5}, {6, 24, 16, 8, 95}, {7, 88, 12, 12, 45}, {8, 95, 97, 26, 63}};
    for (const Case& c : cases) {
        GameProgress.Floor = c.floor;
        // Load_Floor goes by GameProgress.Floor, so the number has to be set first.
        Load_Floor();
        ASSERT_TRUE(Floor_Loaded()) << "floor " << c.floor;
        Find_Cell(kStairsDown);
        EXPECT_EQ(GameProgress.PosX, c.down_x) << "floor " << c.floor;
        EXPECT_EQ(GameProgress.PosY, c.down_y) << "floor " << c.floor;
        Find_Cell(kStairsUp);
        EXPECT_EQ(GameProgress.PosX, c.up_x) << "floor " << c.floor;
        EXPECT_EQ(GameProgress.PosY, c.up_y) << "floor " << c.floor;
    }
}

TEST_F(Floors, AFloorWithoutAPictureIsAllWall) {
    GameProgress.Floor = 9;  // the floor table has a ninth row, but there is no ninth floor
    Load_Floor();
    EXPECT_FALSE(Floor_Loaded());
    EXPECT_EQ(Cell_Kind(7, 3), kWall);
    // Set to a nonzero value so that the 0 below shows Walk cleared it.
    ButtonOn = 39;
    Walk();  // returns at once instead of polling a floor she cannot move on
    EXPECT_EQ(ButtonOn, 0);
}
