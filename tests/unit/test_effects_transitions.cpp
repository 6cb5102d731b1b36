// The encounter transitions: their sounds, the background they fade in, the field status.
#include "platform/clock.h"
#include "platform/resources.h"
#include "sound/sound.h"
#include "test_battle_fixture.h"

using Transitions = BattleTest;

TEST_F(Transitions, SoundsAndEndings) {
    struct Case { void (*run)(); int sounds, effect; };
    const Case cases[] = {{Transition_Normal, 1, 12}, {Transition_Boss, 3, 1}, {Transition_Last_Boss, 1, 1}};
    for (const Case& c : cases) {
        SetUp();
        GameProgress.SeOn = 1;
        Fie_Status->Show();
        int before = SeCount;
        c.run();
        EXPECT_EQ(SeCount - before, c.sounds);
        EXPECT_EQ(LastSe, c.effect);
        EXPECT_TRUE(Fie_Status->Visible) << "shown again at the end";
    }
    // The last-boss blinds leave the window white.
    EXPECT_EQ(Form1->Image.get(200, 130), 0xFFFFFFu);
}

TEST_F(Transitions, FadeShowsTheFloorsBackgroundAtFullBrightness) {
    for (int floor : {1, 9}) {
        GameProgress.Floor = floor;
        platform::Surface expected;
        ASSERT_TRUE(platform::Resource_Bitmap(799 + floor, expected));
        uint32_t start = platform::Tick();
        Fade_In_Background();
        EXPECT_GE(platform::Tick_Diff(platform::Tick(), start), 5 * 75) << "six steps, 75 ms apart";
        ASSERT_NE(Form1->Picture(), nullptr);
        for (auto [x, y] : {std::pair{10, 10}, {176, 130}, {340, 250}})
            EXPECT_EQ(Form1->Image.get(x, y), expected.get(x, y)) << "floor " << floor;
    }
}
