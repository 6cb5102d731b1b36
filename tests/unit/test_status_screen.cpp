// The status screen: its number fields, its two captions and its slides.
#include <gtest/gtest.h>

#include <vector>

#include "game_test.h"
#include "persist_fixture.h"
#include "platform/backend.h"
#include "platform/forms/events.h"
#include "shell/form1.h"
#include "core/input_state.h"
#include "core/program_state.h"
#include "core/progress_record.h"
#include "core/status_record.h"
#include "shell/modules.h"
#include "status/status_model.h"
#include "status/status_screen.h"

// Checks how the status screen formats numbers, composes its two captions and slides in and out.
// The captions are built from Chara[0], so a test changes that record and calls Status_Text to see
// the result. Opening and closing run to their end inside one call while timers keep firing, which
// lets a timer watch the panel or press a key in the middle of a slide. Afterwards the tests check
// the panel together with the input lock and Busy, which have to agree with it.
TEST(StatusFields, WidthRules) {
    // The three rules cut differently. Width 3 drops the sign and keeps the first three digits;
    // width 4 keeps a place for the sign and the first three digits; width 8 drops the sign and
    // keeps the last eight digits, so 123456789 becomes 23456789.
    struct Case { int64_t v; std::string w3, w4, w8; } cases[] = {
        {9, "  9", "   9", "       9"},
        {1234, "123", " 123", "    1234"},
        {-5, "  5", "  -5", "       5"},
        {0, "  0", "   0", "       0"},
        {-3, "  3", "  -3", "       3"},
        {10, " 10", "  10", "      10"},
        {123456789, "123", " 123", "23456789"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Status_Width3(c.v), c.w3) << c.v;
        EXPECT_EQ(Status_Width4Sign(c.v), c.w4) << c.v;
        EXPECT_EQ(Status_Width8(c.v), c.w8) << c.v;
    }
}

struct StatusScreenTest : test_support::GameDataTest {
    void SetUp() override {
        GameDataTest::SetUp();
        // The captions end their lines with CrLf, and lines() below splits at the same two
        // characters.
        CrLf = "\r\n";
        Hero_Defaults();
        Chara[0] = WorkStatus;
    }
    // Returns the lines of the first caption without their endings. Text after the last line end
    // would be left out, so NewGameLines checks the caption's ending separately.
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        const std::string& s = Status_000[0]->Caption;
        for (size_t start = 0, end; (end = s.find("\r\n", start)) != std::string::npos; start = end + 2)
            out.push_back(s.substr(start, end - start));
        return out;
    }
};

TEST_F(StatusScreenTest, NewGameLines) {
    Status_Text(0);
    std::vector<std::string> want = {
        "☆ステータス表☆", ">LV:  1", "ジャンヌ", ">HP/MHP: 50/ 50", ">WP/MWP: 15/ 15", ">攻撃力:  9+   0",
        ">防御力:  4+   0", ">経験値:       0", ">つぎ　:      10", ">お金　:       0en"};
    EXPECT_EQ(lines(), want);
    EXPECT_EQ(Status_000[0]->Caption.substr(Status_000[0]->Caption.size() - 2), "\r\n");
    EXPECT_EQ(Status_000[1]->Caption, "☆現在使えるとくぎ☆\r\nヒール 4\r\n");
}

TEST_F(StatusScreenTest, LargeAndNegativeNumbers) {
    // 1234 is cut to its first three digits, while the money below loses its leading digit
    // instead.
    Chara[0].HP = 1234;
    Chara[0].DefBonus = -3;
    Chara[0].Money = 123456789;
    Status_Text(0);
    std::vector<std::string> l = lines();
    // An assertion, not an expectation: the indexing below needs all ten lines to exist.
    ASSERT_EQ(l.size(), 10u);
    EXPECT_EQ(l[3], ">HP/MHP:123/ 50");
    EXPECT_EQ(l[6], ">防御力:  4+  -3");
    EXPECT_EQ(l[9], ">お金　:23456789en");
}

TEST_F(StatusScreenTest, SkillListFollowsTheLevel) {
    Chara[0].Level = 4;
    Status_Text(0);
    EXPECT_EQ(Status_000[1]->Caption, "☆現在使えるとくぎ☆\r\nヒール 4\r\nめいそう 0\r\nファイア 3\r\nにげあし 2\r\n");
}

namespace {

// Samples the panel's left edge every millisecond while a slide runs.
struct LeftSampler {
    platform::Timer timer{"LeftSampler"};
    std::vector<int> lefts;
    // Stores a position only when it differs from the last one, so a step that lasts many
    // milliseconds gives one entry.
    LeftSampler() {
        timer.Set_Interval(1);
        timer.handler = [this] {
            if (lefts.empty() || lefts.back() != Status->Left) lefts.push_back(Status->Left);
        };
        timer.Set_Enabled(true);
    }
};

// Only queues the key on the headless host; it reaches the panel when events are next processed.
void key_down(int key) {
    platform::InputEvent e;
    e.type = platform::InputEvent::Type::KeyDown;
    e.key = key;
    platform::Headless()->inject(e);
}

}  // namespace

TEST_F(StatusScreenTest, SlidesInDeceleratingAndOutAccelerating) {
    {
        // The sampler lives in its own block so that its timer is gone before the closing slide is
        // sampled.
        LeftSampler sampler;
        Status_Open(0);
        // 320 is the layout's place while the texts are built; then five steps in.
        EXPECT_EQ(sampler.lefts, std::vector<int>({320, 353, 188, 94, 47, 24}));
    }
    // The resting place 0 is missing from the samples because Status_Open returns without waiting
    // after its last step.
    EXPECT_EQ(Status->Left, 0);
    EXPECT_TRUE(Status->Visible);
    EXPECT_TRUE(Status->Has_Focus());
    EXPECT_EQ(GameProgress.InputLock, 1);
    EXPECT_EQ(Busy, 0);
    {
        LeftSampler sampler;
        Status_Close();
        // The same places in reverse, each about double the one before. The starting 0 is not
        // sampled, since the first step is taken before a millisecond passes.
        EXPECT_EQ(sampler.lefts, std::vector<int>({24, 47, 94, 188}));
    }
    EXPECT_FALSE(Status->Visible);
    EXPECT_EQ(Status->Left, 0);
    EXPECT_EQ(GameProgress.InputLock, 0);
    EXPECT_EQ(Busy, 0);
}

TEST_F(StatusScreenTest, KeyDuringSlideInDoesNotCloseTheNextKeyDoes) {
    platform::Timer presser("Presser");
    int pressed = 0;
    presser.Set_Interval(60);  // fires while the panel is still moving
    presser.handler = [&] {
        // Just the first tick may press, and only while the panel is away from its resting place.
        // The panel takes the focus first so that the key goes to it.
        if (pressed++ == 0 && Status->Left != 0) {
            Status->Set_Focus();
            key_down('A');
        }
    };
    presser.Set_Enabled(true);
    Status_Open(0);
    presser.Set_Enabled(false);
    ASSERT_GE(pressed, 1);
    // Delivers whatever is still queued, so a key that was merely delayed by the slide would close
    // the panel here and fail the test.
    platform::Do_Events();
    EXPECT_TRUE(Status->Visible) << "the key during the slide was ignored";
    EXPECT_EQ(Status->Left, 0);
    key_down('A');
    platform::Do_Events();
    EXPECT_FALSE(Status->Visible);
    EXPECT_EQ(GameProgress.InputLock, 0);
}
