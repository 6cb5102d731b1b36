// Pinned rolls: a test fixes what the generator returns next, and the generator goes on
// afterwards as if nothing had been pinned.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "core/fixed_rolls.h"

// Compares pinned rolls with the seeded generator behind them. Seeding twice with the same number
// repeats the sequence, so rolls drawn beforehand tell what the generator must return once a guard
// is used up, has ended or was refused.
TEST(FixedRollsTest, PinnedValuesComeFirstThenTheGeneratorWhichTheEndPutsBack) {
    Randomize(5);
    const double first = Rnd(), second = Rnd();
    Randomize(5);
    {
        FixedRolls pin{0.25, 0.0};
        EXPECT_EQ(pin.Unused(), 2u);
        EXPECT_EQ(Rnd(), 0.25);
        EXPECT_EQ(Rnd(), 0.0);
        EXPECT_EQ(pin.Unused(), 0u);
        EXPECT_EQ(Rnd(), first) << "used up: the generator, from where it stood";
        EXPECT_EQ(pin.Drawn(), 3u);
    }
    // The roll that passed through to the generator inside the guard is given back as well, so
    // first comes a second time.
    EXPECT_EQ(Rnd(), first) << "the guard's end puts the generator back";
    EXPECT_EQ(Rnd(), second);
}

TEST(FixedRollsTest, TheNewestGuardAnswersAndTheOuterOneGoesOnAfterIt) {
    FixedRolls outer{0.5, 0.75};
    EXPECT_EQ(Rnd(), 0.5);
    {
        FixedRolls inner{0.125};
        EXPECT_EQ(Rnd(), 0.125);
    }
    EXPECT_EQ(Rnd(), 0.75);
    EXPECT_EQ(outer.Drawn(), 2u);
}

TEST(FixedRollsTest, AValueNoRollCanBeIsRefused) {
    Randomize(9);
    const double expected = Rnd();
    Randomize(9);
    // A roll lies from 0 up to but not including 1: 0.0 is accepted above, and 1.0 is refused
    // here.
    for (double bad : {1.0, -0.01, 2.0, std::nan("")}) EXPECT_THROW(FixedRolls{bad}, std::invalid_argument) << bad;
    EXPECT_THROW((FixedRolls{0.5, 1.0}), std::invalid_argument) << "a bad value among good ones";
    EXPECT_EQ(Rnd(), expected) << "a refused guard pins nothing";
}
