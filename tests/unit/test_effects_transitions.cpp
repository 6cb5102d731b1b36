// The encounter transitions: their sounds, the background they fade in, the field status.
#include <vector>

#include "core/wait.h"
#include "core/progress_record.h"
#include "dungeon/dungeon.h"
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

namespace {

// Every pause of a transition, with what the window shows while it lasts.
struct Pause {
    int32_t ms;
    bool white;  // the whole window white: a flash of the normal transition
};

std::vector<Pause> pauses_of(void (*transition)()) {
    std::vector<Pause> seen;
    WaitWatch watch([&](int32_t ms) {
        bool white = true;
        for (auto [x, y] : {std::pair{0, 0}, {176, 130}, {352, 260}, {60, 200}})
            white = white && Form1->Image.get(x, y) == 0xFFFFFFu;
        seen.push_back({ms, white});
    });
    transition();
    return seen;
}

std::vector<int32_t> times(const std::vector<Pause>& pauses) {
    std::vector<int32_t> ms;
    for (const Pause& p : pauses) ms.push_back(p.ms);
    return ms;
}

// n pauses of ms each.
std::vector<int32_t> run_of(int n, int32_t ms) { return std::vector<int32_t>(size_t(n), ms); }

std::vector<int32_t> joined(std::initializer_list<std::vector<int32_t>> parts) {
    std::vector<int32_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace

TEST_F(Transitions, EveryPauseInItsPlace) {
    // The alternating flash pauses 75 ms after each of its frames but the last (6 frames for
    // the normal one, 12 for the boss's); the closing square 50 ms after each of its 26 sizes
    // but the last; the bars 25 ms after each of their 26 steps; the blinds 50 ms after each
    // thickness, 4 x 4 and 4 x 3 of them; the fade 75 ms after each of its 6 steps but the last.
    struct Case {
        const char* name;
        void (*run)();
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {"normal", Transition_Normal, joined({run_of(5, 75), run_of(25, 50), run_of(5, 75)})},
        {"boss", Transition_Boss, joined({run_of(11, 75), run_of(26, 25), run_of(5, 75)})},
        {"last boss", Transition_Last_Boss, joined({run_of(11, 75), run_of(16, 50), run_of(12, 50)})},
    };
    for (const Case& c : cases) {
        SetUp();
        EXPECT_EQ(times(pauses_of(c.run)), c.expected) << c.name;
    }
}

TEST_F(Transitions, TheNormalOneFlashesWhiteThreeTimesBetweenTheMapViews) {
    Draw_View();
    std::vector<Pause> pauses = pauses_of(Transition_Normal);
    ASSERT_GE(pauses.size(), 6u);
    // Flash, map, flash, map, flash: then the sixth frame, the map, under the first square.
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(pauses[i].white, i % 2 == 0) << "pause " << i;
    int white = 0;
    for (const Pause& p : pauses) white += p.white ? 1 : 0;
    EXPECT_EQ(white, 3);
}
