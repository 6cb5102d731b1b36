// The panels' opening and closing: the steps that keep the map timer and the panels' own keys
// out while a panel moves.
#include <vector>

#include "core/input_state.h"
#include "core/progress_record.h"
#include "core/wait.h"
#include "game_test.h"
#include "gfx/slide.h"

namespace {

struct Moment {
    int32_t busy, lock;
    bool shown;
    int left;
};

struct PanelSlide : test_support::GameTest {
    // Declared ahead of the watch, so it is built before the callback that appends to it and
    // destroyed after it.
    std::vector<Moment> pauses;
    // Every pause of the slide, as the map timer would find the state there.
    WaitWatch watch{[this](int32_t) {
        pauses.push_back({Busy, GameProgress.InputLock, Status->Visible, Status->Left});
    }};
    // Ten pixels a fifteenth: 15 puts Left at 150, 0 at the open position.
    static void place(int fifteenths) { Status->Left = 10 * fifteenths; }
};

}  // namespace

TEST_F(PanelSlide, OpeningHoldsTheMapUntilThePanelStandsWithTheFocus) {
    Status->Hide();
    // Starts zeroed, so a draw callback that never ran leaves busy at 0 and fails the check for 1.
    Moment while_drawn{};
    Open_Panel(
        *Status,
        [&] {
            while_drawn = {Busy, GameProgress.InputLock, Status->Visible, Status->Left};
        },
        place, 3);
    EXPECT_EQ(while_drawn.busy, 1) << "Busy before the panel is drawn";
    EXPECT_FALSE(while_drawn.shown) << "drawn before it shows";
    // A wrong count ends the test here, before the loop can index past the five entries of lefts.
    ASSERT_EQ(pauses.size(), 5u) << "15, 8, 4, 2 and 1 fifteenths, then 0 without a pause";
    const int lefts[] = {150, 80, 40, 20, 10};
    for (size_t i = 0; i < pauses.size(); ++i) {
        EXPECT_EQ(pauses[i].busy, 1) << "pause " << i;
        EXPECT_EQ(pauses[i].lock, 3) << "pause " << i;
        EXPECT_TRUE(pauses[i].shown) << "pause " << i;
        EXPECT_EQ(pauses[i].left, lefts[i]) << "pause " << i;
    }
    EXPECT_EQ(Status->Left, 0);
    EXPECT_TRUE(Status->Has_Focus());
    EXPECT_EQ(Busy, 0);
    EXPECT_EQ(GameProgress.InputLock, 3) << "the map stays locked while the panel is open";
}

TEST_F(PanelSlide, ClosingGivesTheMapItsInputOnlyOnceThePanelIsOut) {
    Open_Panel(
        *Status, [] {}, place);
    // Drops the opening's pauses, so that index 0 below is the first step of the closing.
    pauses.clear();
    Close_Panel(*Status, place);
    ASSERT_EQ(pauses.size(), 4u) << "1, 2, 4 and 8 fifteenths, a pause after each";
    for (size_t i = 0; i < pauses.size(); ++i) {
        EXPECT_EQ(pauses[i].busy, 1) << "pause " << i;
        // The lock is still set at the last pause and reads 0 only once Close_Panel has returned.
        EXPECT_EQ(pauses[i].lock, 1) << "pause " << i;
        EXPECT_EQ(pauses[i].left, 10 << i) << "pause " << i;
    }
    EXPECT_FALSE(Status->Visible);
    // The hidden panel is back at 0, not at the 80 of its last pause.
    EXPECT_EQ(Status->Left, 0);
    EXPECT_EQ(Busy, 0);
    EXPECT_EQ(GameProgress.InputLock, 0);
}
