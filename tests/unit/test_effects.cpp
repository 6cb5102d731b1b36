// Effect objects (spawns, kinds, frames, the play loop) and the enemy's blink and death shrink.
#include <vector>

#include "platform/clock.h"
#include "sound/sound.h"
#include "test_battle_fixture.h"
#include "core/battle_phase.h"
#include "core/progress_record.h"
#include "core/status_record.h"

using EffectObjects = BattleTest;

namespace {

// Slots are listed from the highest down. Spawns take the highest free slot, so as long as no
// freed slot has been refilled, the first entry is the oldest object and the last the newest.
std::vector<int> live_of_kind(int kind) {
    std::vector<int> slots;
    for (int s = kEffectSlots - 1; s >= 0; --s)
        if (Effect[size_t(s)].Kind == kind) slots.push_back(s);
    return slots;
}

}  // namespace

TEST_F(EffectObjects, SpawnsTakeTheHighestFreeSlot) {
    EXPECT_EQ(Spawn_Digits(0, 160, 70, "12"), 2100);
    EXPECT_EQ(Spawn_Burst(0, 140, 35, "12"), 2099);
    // A layer is a text of slot numbers, each followed by a space. Digits go to layer 0 and the
    // burst to layer 1.
    EXPECT_EQ(SpriteLayers[0], "2100 ");
    EXPECT_EQ(SpriteLayers[1], "2099 ");
    const EffectObject& d = Effect[2100];
    EXPECT_EQ(d.Kind, 255);
    EXPECT_EQ(d.X, 160);
    EXPECT_EQ(d.VX, 20);
    EXPECT_EQ(d.Frame, 10);
    EXPECT_EQ(d.Text, "12");
    EXPECT_EQ(Spawn_Skill_Effect(0, 10, 35, " 3"), 2098);
    EXPECT_EQ(Effect[2098].Kind, 244);
    EXPECT_EQ(Effect[2098].Layer, 1);
    // Kind 0 marks a slot as free. Writing it by hand leaves the number 2100 in the layer text, so
    // that is cleared as well.
    Effect[2100].Kind = 0;  // a freed slot is taken again first
    SpriteLayers[0].clear();
    EXPECT_EQ(Spawn_Death_Timer(), 2100);
}

TEST_F(EffectObjects, FullTableSpawnsNothing) {
    // With every slot in use, a spawn must return -1 and leave the layers alone; they are emptied
    // first so that any entry would show.
    for (auto& e : Effect) e.Kind = 1;
    for (auto& l : SpriteLayers) l.clear();
    EXPECT_EQ(Free_Effect_Slot(), -1);
    EXPECT_EQ(Spawn_Digits(0, 1, 2, "5"), -1);
    EXPECT_EQ(Spawn_Gauge(0, 1, 2, "5/10/1"), -1);
    EXPECT_EQ(Spawn_Thrown(5, "1", 3, 4), -1);
    for (const auto& l : SpriteLayers) EXPECT_EQ(l, "");
}

TEST_F(EffectObjects, CodeTextsOfTheChildren) {
    int parent = Spawn_Death_Timer();
    Effect[size_t(parent)].X = 33;
    Effect[size_t(parent)].Y = 44;
    // The text carries one digit per value: 3 becomes the text, 5 the frame, and 7 the place in
    // the row. The position is copied from the parent.
    int heart = Spawn_Gauge_Digit(parent, "357");
    EXPECT_EQ(Effect[size_t(heart)].VX, 120);  // (7 + 1) x 15
    EXPECT_EQ(Effect[size_t(heart)].Frame, 5);
    EXPECT_EQ(Effect[size_t(heart)].Text, "3");
    EXPECT_EQ(Effect[size_t(heart)].Strip, 4);
    EXPECT_EQ(Effect[size_t(heart)].X, 33);
    EXPECT_EQ(Effect[size_t(heart)].Y, 44);
    // The spark's speed is random, so its range is checked, and the text is compared with the
    // speed that was actually drawn.
    int spark = Spawn_Spark(parent, "20");
    const EffectObject& s = Effect[size_t(spark)];
    EXPECT_EQ(s.Frame, 2);
    EXPECT_EQ(s.Text, std::to_string(s.VX));
    EXPECT_GE(s.VX, -25);
    EXPECT_LE(s.VX, 25);
    EXPECT_GE(s.VY, 4);
    EXPECT_LE(s.VY, 14);
    EXPECT_EQ(s.Extra, -2);
}

TEST_F(EffectObjects, DigitsAppearOnePerFrameTwentyPixelsApart) {
    int carrier = Spawn_Digits(0, 160, 70, "123");
    std::vector<int> first_x;
    for (int frame = 1; frame <= 3; ++frame) {
        Render_Effects();
        std::vector<int> digits = live_of_kind(256);
        ASSERT_EQ(digits.size(), size_t(frame)) << "frame " << frame;
        // the newest digit has the lowest slot
        const EffectObject& newest = Effect[size_t(digits.back())];
        // The text "123" makes the digit shown equal to the number of the frame that spawned it,
        // so one loop variable checks both.
        EXPECT_EQ(newest.Frame, frame) << "digit " << frame;
        first_x.push_back(newest.X);
        EXPECT_EQ(Effect[size_t(carrier)].Kind, 255);
    }
    EXPECT_EQ(first_x[1] - first_x[0], 20);
    EXPECT_EQ(first_x[2] - first_x[1], 20);
    Render_Effects();  // the frame after the last digit
    EXPECT_EQ(Effect[size_t(carrier)].Kind, 0);
    // A digit is first drawn on the frame after its spawn; it drops 20, bounces up 10
    // twice, comes down 5 twice and settles, and is gone after twelve frames.
    for (int frame = 5; frame <= 13; ++frame) Render_Effects();
    std::vector<int> digits = live_of_kind(256);
    ASSERT_EQ(digits.size(), 2u) << "the first digit has gone after its twelfth frame";
    // From its start at 70 the digit has gone +20, -10, -10, +5, +5 and rests at 80.
    EXPECT_EQ(Effect[size_t(digits[0])].Y, 80);
    Render_Effects();
    Render_Effects();
    EXPECT_TRUE(live_of_kind(256).empty());
    EXPECT_EQ(SpriteLayers[0], "");
}

TEST_F(EffectObjects, HpHeartsStartTogetherAndShowTheChange) {
    // The text is HP before, maximum and loss: 50 of 100, less 20, leaves 30. Unlike the digits,
    // all ten hearts appear on the first frame.
    Spawn_Gauge(0, -20, 10, "50/100/20");
    Render_Effects();
    std::vector<int> hearts = live_of_kind(254);
    ASSERT_EQ(hearts.size(), 10u);
    EXPECT_TRUE(live_of_kind(253).empty());
    // Heart k shows the part of the bar from 10k to 10k + 9 percent: before 50 %, after 30 %.
    int full_before = 0, full_after = 0;
    for (int s : hearts) {
        const EffectObject& h = Effect[size_t(s)];
        // VX is (k + 1) x 15, so the heart's place k is worked back from it.
        int k = h.VX / 15 - 1;
        full_before += h.Frame == 9;
        full_after += h.Text == "9";
        // Frame holds the fill before the hit, Text the fill after it. For k = 4, 50 - 40 = 10 is
        // held at 9, a full heart; for k = 5 it is 0. That gives five full hearts before and three
        // after.
        EXPECT_EQ(h.Frame, std::clamp(50 - 10 * k, 0, 9)) << k;
        EXPECT_EQ(h.Text, std::to_string(std::clamp(30 - 10 * k, 0, 9))) << k;
    }
    EXPECT_EQ(full_before, 5);
    EXPECT_EQ(full_after, 3);
    Play_Effects(5);  // they glide in, change and slide out
    EXPECT_TRUE(live_of_kind(254).empty());
}

TEST_F(EffectObjects, BrokenHeartTextDoesNotCrash) {
    // Neither text has the three parts, one has no text at all, yet each gauge still makes its ten
    // hearts.
    Spawn_Gauge(0, 0, 0, "7");
    Spawn_Gauge(0, 0, 0, "");
    Render_Effects();
    EXPECT_EQ(live_of_kind(254).size(), 20u);
}

TEST_F(EffectObjects, PlayEffectsRunsUntilLayerZeroIsEmpty) {
    Spawn_Digits(0, 160, 70, "42");
    Spawn_Skill_Effect(0, 10, 35, " 1");  // kind 242 has no rule: it idles in layer 1
    uint32_t start = platform::Tick();
    Play_Effects(5);
    int32_t took = platform::Tick_Diff(platform::Tick(), start);
    EXPECT_EQ(SpriteLayers[0], "");
    // The layer is looked at between batches of six frames, so a life of 14 frames is rounded up
    // to 18. The upper limit leaves less than one frame's slack beyond a nineteenth.
    EXPECT_NE(SpriteLayers[1], "") << "layer 1 does not keep the loop running";
    EXPECT_GE(took, 18 * 75) << "three batches: the digits live 14 frames";
    EXPECT_LT(took, 19 * 76 + 75);
}

TEST_F(EffectObjects, BlackoutEndsPlayAfterTheFirstBatch) {
    Spawn_Digits(0, 160, 70, "999");
    Spawn_Burst(0, 140, 35, "");
    SleepBlackout = 1;
    uint32_t start = platform::Tick();
    Play_Effects(5);
    int32_t took = platform::Tick_Diff(platform::Tick(), start);
    // Without the blackout three digits would need three batches, over 1300 ms. One batch stays
    // below 542 ms, and the layers are then emptied although their objects had not finished.
    EXPECT_LT(took, 7 * 76 + 10);
    for (int l = 0; l <= 5; ++l) EXPECT_EQ(SpriteLayers[size_t(l)], "") << l;
    EXPECT_EQ(Form1->Image.get(10, 10), 0u);
}

TEST_F(EffectObjects, BurstThrowsFourPiecesThenStops) {
    int burst = Spawn_Burst(0, 140, 35, "");
    for (int f = 0; f < 5; ++f) Render_Effects();
    std::vector<int> pieces = live_of_kind(230);
    ASSERT_EQ(pieces.size(), 4u) << "one piece at each of the ticks 1 to 4";
    // pieces[0] is in the highest slot, so it was thrown first and has been slowed the longest;
    // the last has just been thrown and still has its starting speed.
    EXPECT_EQ(Effect[size_t(pieces[0])].VX, 5) << "the first, thrown right and up, has slowed three times";
    EXPECT_EQ(Effect[size_t(pieces[0])].VY, -2);
    EXPECT_EQ(Effect[size_t(pieces.back())].VX, -40) << "the last goes left and down";
    EXPECT_EQ(Effect[size_t(pieces.back())].VY, 20);
    // The burst is still there after nine frames and frees itself on the tenth, without having
    // thrown a fifth piece.
    for (int f = 5; f < 9; ++f) Render_Effects();
    EXPECT_EQ(Effect[size_t(burst)].Kind, 240);
    Render_Effects();
    EXPECT_EQ(Effect[size_t(burst)].Kind, 0);
    EXPECT_EQ(live_of_kind(230).size(), 4u);
    for (int f = 0; f < 30; ++f) Render_Effects();
    EXPECT_TRUE(live_of_kind(230).empty()) << "every thrown piece ends at frame 5";
    EXPECT_EQ(SpriteLayers[1], "");
}

TEST_F(EffectObjects, SkillAnimationsEndAndFreeTheirSlots) {
    for (const char* effect : {" 2", " 3", " 4"}) {
        Spawn_Skill_Effect(0, 10, 35, effect);
        for (int f = 0; f < 60; ++f) Render_Effects();
        for (int l = 0; l <= 1; ++l) EXPECT_EQ(SpriteLayers[size_t(l)], "") << effect;
        // Getting the top slot again shows that the animation gave it back; a slot still held
        // there would make this a lower number.
        EXPECT_EQ(Free_Effect_Slot(), 2100);
    }
}

TEST_F(EffectObjects, DeathShrinkStillFramesThenShrinkThenLine) {
    GameProgress.SeOn = 1;
    BgmNo = 6;
    CG[40]->Resize(128, 64);
    CG[41]->Resize(128, 64);
    CG[40]->Image.clear(0xFFFFFF);  // a white sprite
    CG[41]->Image.clear(0x000000);  // masking its whole box
    Form1->Clear_Picture();
    Form1->BackColor = 0x000000;
    Chara[1].HP = Chara[1].MaxHP = 20;
    // The remembered HP equals the current HP, so the first draw takes no hit for granted and
    // shows the sprite at rest.
    EnemySprite.LastHP = 20;
    Redraw_Battle();
    const int x = 116, top = 30;
    EXPECT_EQ(Form1->Image.get(x + 60, top), 0xFFFFFFu);
    Chara[1].HP = 0;
    int sounds = SeCount;
    // HP 0 does not shrink the sprite at once: for twenty draws its top and bottom rows stay, and
    // no sound is played.
    for (int frame = 1; frame <= 20; ++frame) {
        Redraw_Battle();
        EXPECT_EQ(Form1->Image.get(x + 60, top), 0xFFFFFFu) << "still frame " << frame;
        EXPECT_EQ(Form1->Image.get(x + 60, top + 63), 0xFFFFFFu);
    }
    EXPECT_EQ(SeCount, sounds);
    int timer = EnemySprite.DeathTimer;
    // A slot number below 0 must stop the test here, because it is used as an index next.
    ASSERT_GE(timer, 0);
    EXPECT_EQ(Effect[size_t(timer)].Kind, 299);
    // Each draw takes away one more row than is checked at the top and bottom together: after k
    // rows are gone on either side, rows k to 63 - k remain. At k = 1, y 30 and 93 are black while
    // y 31 and 92 are white.
    for (int k = 1; k <= 31; k += 2) {
        Redraw_Battle();
        if (k == 1) {
            EXPECT_EQ(SeCount, sounds + 1);
            EXPECT_EQ(LastSe, 9);
        }
        EXPECT_EQ(Form1->Image.get(x + 60, top + k - 1), 0u) << "shrink " << k;
        EXPECT_EQ(Form1->Image.get(x + 60, top + k), 0xFFFFFFu) << "shrink " << k;
        // At k = 31 this row is y 62, which the flash line covers, so it is left out.
        if (k < 31) { EXPECT_EQ(Form1->Image.get(x + 60, top + 63 - k), 0xFFFFFFu) << "shrink " << k; }
        EXPECT_EQ(Form1->Image.get(x + 60, top + 64 - k), 0u) << "shrink " << k;
    }
    EXPECT_EQ(SeCount, sounds + 1);
    // The line runs from x 96 to 243, which is 148 pixels, and x 95 must stay black.
    EXPECT_EQ(Form1->Image.get(96, 62), 0xFFFFFFu) << "the flash line, 148 wide";
    EXPECT_EQ(Form1->Image.get(243, 62), 0xFFFFFFu);
    EXPECT_EQ(Form1->Image.get(95, 62), 0u);
    EXPECT_EQ(EnemySprite.Shrink, 0);
    EXPECT_GE(Effect[size_t(timer)].Tick, 150);
    Render_Effects();
    EXPECT_EQ(Effect[size_t(timer)].Kind, 0) << "the death timer ends on its next frame";
    // HP is still 0 here, yet another draw must neither bring the sprite back nor start a second
    // death.
    Redraw_Battle();
    EXPECT_EQ(Form1->Image.get(x + 60, top + 32), 0u) << "nothing drawn afterwards";
}

TEST_F(EffectObjects, HitBlinksButNotAtFullHp) {
    BgmNo = 6;
    Chara[1].HP = Chara[1].MaxHP = 20;
    // HP has dropped from the remembered 25, but 20 is also the maximum, and that alone prevents
    // the blink. At 15 it is below both, and the blink starts.
    EnemySprite.LastHP = 25;
    Draw_Enemy();
    EXPECT_EQ(EnemySprite.Blink, 0) << "at its maximum HP no blink starts";
    Chara[1].HP = 15;
    Draw_Enemy();
    EXPECT_EQ(EnemySprite.Blink, 9);
    EXPECT_EQ(EnemySprite.Shrink, 0);
}

TEST_F(EffectObjects, FlashColourCodes) {
    struct Case { int32_t code; uint32_t colour; };
    const Case cases[] = {{0, 0xFF0000}, {1, 0x00FF00}, {2, 0x0000FF}, {3, 0xFFFFFF}, {4, 0}, {0x123456, 0x123456}};
    for (const Case& c : cases) {
        // Flash_Color replaces the code it is given with the colour, so it gets a copy. 0 to 4
        // select fixed colours; a larger value such as 0x123456 is taken as the colour itself.
        int32_t code = c.code;
        int left = waku->Left, top = waku->Top;
        Flash_Color(c.code == 0 ? 0 : 1, code);
        EXPECT_EQ(uint32_t(code), c.colour);
        EXPECT_EQ(waku->Left, left) << "the frame is back in its place";
        EXPECT_EQ(waku->Top, top);
    }
}
