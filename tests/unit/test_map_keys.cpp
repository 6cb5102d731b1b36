// Keys on the map against the real 40 ms map tick: a key pressed while the map takes input
// acts, whatever millisecond of the tick it comes at; a hot key pressed while a step scrolls
// is dropped; an arrow pressed and held while a step scrolls turns her there next; an arrow
// tapped between two ticks walks one step.
#include <algorithm>
#include <functional>

#include "options/options.h"
#include "platform/backend.h"
#include "platform/forms/msgbox.h"
#include "core/wait.h"
#include "core/input_state.h"
#include "core/progress_record.h"
#include "test_dungeon_support.h"

using test_support::MapTest;
using test_support::Use_Floor;

namespace {

// Key events at given ticks, sent through the window's input routing as a keyboard sends
// them (to the focused control or the window).  Its timer wakes only when an event is due.
struct Keyboard {
    struct Event { uint32_t at; bool down; int key; };
    std::vector<Event> events;
    size_t next = 0;
    platform::Timer timer{"Keyboard"};
    Keyboard() {
        timer.handler = [this] {
            while (next < events.size() && int32_t(platform::Tick() - events[next].at) >= 0) {
                platform::InputEvent e;
                e.type = events[next].down ? platform::InputEvent::Type::KeyDown : platform::InputEvent::Type::KeyUp;
                e.key = events[next].key;
                ++next;
                platform::Route_Input(e);
            }
            schedule();
        };
    }
    void down(uint32_t at, int key) { add({at, true, key}); }
    void up(uint32_t at, int key) { add({at, false, key}); }
    void press(uint32_t at, int key, int hold = 60) {  // as a player taps a key
        down(at, key);
        up(at + uint32_t(hold), key);
    }

private:
    void add(Event e) {
        auto later = std::upper_bound(events.begin() + long(next), events.end(), e.at,
                                      [](uint32_t at, const Event& x) { return int32_t(at - x.at) < 0; });
        events.insert(later, e);
        schedule();
    }
    void schedule() {
        if (next >= events.size()) { timer.Set_Enabled(false); return; }
        timer.Set_Enabled(false);
        timer.Set_Interval(std::max(1, int32_t(events[next].at - platform::Tick())));
        timer.Set_Enabled(true);
    }
};

// Says "no" to every message box, so a save or load question does not hold the test.
struct SayNo {
    platform::Timer timer{"SayNo"};
    SayNo() {
        timer.handler = [] {
            if (platform::Msg_Open()) platform::Msg_Answer(platform::Msg_No);
        };
        timer.Set_Interval(5);
        timer.Set_Enabled(true);
    }
};

const std::vector<std::string> kCorridor = {"##########################", "#........................#",
                                            "##########################"};

constexpr int kTick = 40;            // the map tick
constexpr int kStepScrollMs = 164;   // a step's scroll at medium speed: four frames 41 ms apart
constexpr int kWalkStartMs = 2;      // the walking loop's first wait: the step begins when it ends

struct HotKey {
    int key;
    const char* name;
    std::function<bool()> acted;
};

const std::vector<HotKey>& hot_keys() {
    static const std::vector<HotKey> keys = {
        {'Q', "Q (status)", [] { return Status->Visible; }},
        {'I', "I (shop)", [] { return Status->Visible; }},
        {'M', "M (auto-map)", [] { return Status->Visible; }},
        {'O', "O (options)", [] { return ConfigWaku->Visible; }},
        {'S', "S (save)", [] { return platform::Msg_Count() > 0; }},
        {'L', "L (load)", [] { return platform::Msg_Count() > 0; }},
        {platform::keys::Right, "Right", [] { return GameProgress.PosX == 2; }},
    };
    return keys;
}

}  // namespace

struct MapKeys : MapTest {
    uint32_t first_tick = 0;  // the map tick that the offsets count from
    void SetUp() override {
        MapTest::SetUp();
        platform::Msg_Reset();
        Use_Floor(kCorridor);
        GameProgress.PosX = 1;
        GameProgress.PosY = 1;
        After_Step();
        Fie_Status->Show();
        Timer3.Set_Enabled(true);
        first_tick = platform::Tick() + kTick;
    }
    void TearDown() override {
        Timer3.Set_Enabled(false);
        platform::Msg_Close_All();
        MapTest::TearDown();
    }
};

TEST_F(MapKeys, AKeyActsAtEveryMillisecondOfAnIdleTick) {
    // An idle tick runs the walking loop once, and its first wait lets keys in: those must
    // stay for the next tick like keys pressed between ticks.
    for (const HotKey& k : hot_keys()) {
        for (int offset = 0; offset < kTick; ++offset) {
            SetUp();
            SayNo no;
            Keyboard keyboard;
            keyboard.press(first_tick + uint32_t(offset), k.key);
            Wait(kTick + offset + 3 * kTick);
            EXPECT_TRUE(k.acted()) << k.name << " pressed " << offset << " ms after a map tick";
            TearDown();
        }
    }
}

TEST_F(MapKeys, AHotKeyPressedWhileAStepScrollsIsDropped) {
    // Every millisecond of the scroll for Q; its first, middle and last for every hot key.
    const int first = kWalkStartMs + 1, last = kWalkStartMs + kStepScrollMs;
    struct Case { const HotKey* key; int offset; };
    std::vector<Case> cases;
    for (int offset = first; offset <= last; ++offset) cases.push_back({&hot_keys()[0], offset});
    for (const HotKey& k : hot_keys())
        if (k.key != platform::keys::Right)
            for (int offset : {first, (first + last) / 2, last}) cases.push_back({&k, offset});
    for (const Case& c : cases) {
        SetUp();
        SayNo no;
        Keyboard keyboard;
        keyboard.down(first_tick - 10, platform::keys::Right);
        keyboard.press(first_tick + uint32_t(c.offset), c.key->key, 5);  // its release ends the walk
        Wait(400);
        EXPECT_EQ(GameProgress.PosX, 2) << c.key->name << " at " << c.offset << " ms: one step, then the walk ends";
        EXPECT_FALSE(c.key->acted()) << c.key->name << " pressed " << c.offset << " ms into the step";
        EXPECT_EQ(KeyCode, 0);
        TearDown();
    }
}

TEST_F(MapKeys, AHotKeyPressedAfterTheScrollActsWhenTheWalkEnds) {
    // Between the scroll and the next step the map takes input again.
    const int after_scroll = kWalkStartMs + kStepScrollMs + 1;  // the first millisecond after it
    for (int offset : {after_scroll, after_scroll + 20, after_scroll + 40}) {
        SetUp();
        Keyboard keyboard;
        keyboard.down(first_tick - 10, platform::keys::Right);
        keyboard.press(first_tick + uint32_t(offset), 'Q');
        Wait(1000);
        EXPECT_TRUE(Status->Visible) << "Q pressed " << offset << " ms into the walk";
        EXPECT_LE(GameProgress.PosX, 3) << "its release ended the walk";
        TearDown();
    }
}

TEST_F(MapKeys, AnArrowHeldAfterAStepTurnsHerThereOnTheNextTick) {
    using platform::keys::Down;
    using platform::keys::Right;
    // Turning a corner during the step, in either order of the fingers, without any repeat of
    // the keyboard; an arrow tapped and let go within the step is not walked.
    struct Case { int down_at, right_up_at, down_up_at; int x, y; const char* what; };  // -1: held on
    const Case cases[] = {
        {60, 100, -1, 2, 2, "Down pressed, then Right let go"},
        {100, 60, -1, 2, 2, "Right let go, then Down pressed"},
        {kWalkStartMs, 150, -1, 2, 2, "Down pressed as the step begins"},
        {60, 100, 120, 2, 1, "Down tapped within the step"},
    };
    for (const Case& c : cases) {
        SetUp();
        Use_Floor({"####", "#..#", "#..#", "#..#", "####"});
        Keyboard keyboard;
        keyboard.down(first_tick - 10, Right);
        keyboard.down(first_tick + uint32_t(c.down_at), Down);
        keyboard.up(first_tick + uint32_t(c.right_up_at), Right);
        // Down is let go during the step it brings (from 242 ms on), which ends that walk.
        keyboard.up(first_tick + uint32_t(c.down_up_at >= 0 ? c.down_up_at : 300), Down);
        Wait(600);
        EXPECT_EQ(GameProgress.PosX, c.x) << c.what;
        EXPECT_EQ(GameProgress.PosY, c.y) << c.what;
        TearDown();
    }
}

TEST_F(MapKeys, AnArrowTappedQuickerThanATickWalksOneStep) {
    // A tap that begins and ends between two ticks is no held arrow for either, yet the player
    // pressed it: one step, and the walk ends there (no key-up will come to end it).
    using platform::keys::Right;
    for (int hold : {1, 10, 25, 39}) {
        for (int offset = 0; offset < kTick; offset += 3) {
            SetUp();
            Keyboard keyboard;
            keyboard.press(first_tick + uint32_t(offset), Right, hold);
            Wait(kTick + offset + 6 * kTick + kStepScrollMs);
            EXPECT_EQ(GameProgress.PosX, 2) << "Right tapped for " << hold << " ms, " << offset << " ms after a tick";
            EXPECT_EQ(WalkRunning, 0) << "the walk ended";
            EXPECT_EQ(ArrowTapped, 0);
            TearDown();
        }
    }
}

TEST_F(MapKeys, ATapAgainstAWallOrWithAHotKeyEndsThere) {
    using platform::keys::Left;
    using platform::keys::Right;
    {
        SetUp();  // the wall is left of her: the tap turns her, the map goes on taking keys
        Keyboard keyboard;
        keyboard.press(first_tick + 5, Left, 10);
        keyboard.press(first_tick + 200, 'Q');
        Wait(500);
        EXPECT_EQ(GameProgress.PosX, 1);
        EXPECT_EQ(GameProgress.LastArrow, Left);
        EXPECT_TRUE(Status->Visible) << "Q after the tap into the wall";
        TearDown();
    }
    {
        SetUp();  // a hot key in the same tick comes first and the tap is dropped
        Keyboard keyboard;
        keyboard.press(first_tick + 5, Right, 10);
        keyboard.press(first_tick + 20, 'Q', 10);
        Wait(400);
        EXPECT_TRUE(Status->Visible);
        EXPECT_EQ(GameProgress.PosX, 1);
        EXPECT_EQ(ArrowTapped, 0);
        TearDown();
    }
}
