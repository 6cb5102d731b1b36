// The battle scene: the background picture of the window and the enemy sprite, with its
// blink after a hit and its death shrink.
#include <algorithm>

#include "effects/effect_table.h"
#include "effects/effects.h"
#include "core/window.h"
#include "core/battle_phase.h"
#include "core/status_record.h"
#include "core/text_util.h"
#include "sound/sound.h"

using platform::Colour;
using platform::Rop;

EnemySpriteState EnemySprite;

int Window_Width() { return Form1 ? Form1->Width : kWindowWidth; }
int Window_Height() { return Form1 ? Form1->Height : kWindowHeight; }

void Fill_Rect(int x1, int y1, int x2, int y2, Colour colour, Rop rop) {
    if (!Form1) return;
    int x = std::min(x1, x2), y = std::min(y1, y2);
    Form1->Image.fill_box(x, y, std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1, colour, rop);
}

void Fill_Window(Colour colour) { Fill_Rect(0, 0, Window_Width(), Window_Height(), colour); }

void Redraw_Battle(int) {
    if (!Form1) return;
    // In the dark Draw_Enemy is not reached, so the blink and shrink counters stand still.
    if (SleepBlackout) {
        Fill_Window(0x000000);
        return;
    }
    Form1->Cls();
    Draw_Enemy();
}

namespace {

constexpr int kSpriteTop = 30, kSpriteW = 128, kSpriteH = 64;
constexpr int kColourBuffer = 40, kMaskBuffer = 41;

bool sprite_loaded() { return CG[kColourBuffer] && CG[kMaskBuffer]; }

int sprite_left() { return int(Round_Even(Window_Width() / 2.0 - 60)); }

// The mask must go first: AND blackens the sprite's shape in the background, then OR lays the
// colours into it. In the other order the mask would wipe the colours out again.
void draw_sprite() {
    if (!sprite_loaded()) return;
    platform::Surface& win = Form1->Image;
    platform::Bit_Blt(win, sprite_left(), kSpriteTop, kSpriteW, kSpriteH, CG[kMaskBuffer]->Image, 0, 0, Rop::And);
    platform::Bit_Blt(win, sprite_left(), kSpriteTop, kSpriteW, kSpriteH, CG[kColourBuffer]->Image, 0, 0, Rop::Or);
}

void draw_sprite_bright() {  // the colour picture alone: a boss flashes instead of vanishing
    if (!sprite_loaded()) return;
    platform::Bit_Blt(Form1->Image, sprite_left(), kSpriteTop, kSpriteW, kSpriteH, CG[kColourBuffer]->Image, 0, 0,
                      Rop::Or);
}

bool boss_music() { return BgmNo == kMusicLastBattle || BgmNo == kMusicGuardian || BgmNo == kMusicChallenge; }

// One step of the shrink: the sprite squeezed toward its middle line, then the flash line.
void shrink_step() {
    if (EnemySprite.Shrink == 31) Play_Se(9);
    // Shrink runs 31, 29 ... 1, so k runs 1, 3 ... 31 and the height 64 - 2k falls from 62 to 2 in
    // 16 steps. Moving the top down by k keeps the middle at row 62, where the closing line is
    // drawn.
    int k = 32 - EnemySprite.Shrink;
    EnemySprite.Shrink -= 2;
    if (sprite_loaded()) {
        platform::Surface& win = Form1->Image;
        int h = kSpriteH - 2 * k;
        platform::Stretch_Blt(win, sprite_left(), kSpriteTop + k, kSpriteW, h, CG[kMaskBuffer]->Image, 0, 0,
                              kSpriteW, kSpriteH, Rop::And);
        platform::Stretch_Blt(win, sprite_left(), kSpriteTop + k, kSpriteW, h, CG[kColourBuffer]->Image, 0, 0,
                              kSpriteW, kSpriteH, Rop::Or);
    }
    if (EnemySprite.Shrink >= 1) return;
    if (sprite_loaded())
        platform::Stretch_Blt(Form1->Image, int(Round_Even(Window_Width() / 2.0 - 80)), 62, 148, 1,
                              CG[kColourBuffer]->Image, 0, 0, kSpriteW, kSpriteH, Rop::Or);
    EnemySprite.LastHP = EnemySprite.Blink = EnemySprite.Shrink = 0;
    int t = EnemySprite.DeathTimer;
    // The added 150 lifts Tick past the 149 at which the timer's rule stops it. The Kind test
    // skips a slot that no longer holds a death timer.
    if (t >= 0 && t < kEffectSlots && Effect[size_t(t)].Kind == 299) Effect[size_t(t)].Tick += 150;
}

}  // namespace

// Each call is one animation frame: it detects a hit, then advances the blink, the delay or the
// shrink by one step.
void Draw_Enemy() {
    if (!Form1) return;
    const StatusRecord& enemy = Chara[1];
    EnemySpriteState& s = EnemySprite;
    // A hit is a drop in HP since the last draw. EnemySprite outlives a battle, so a fresh enemy
    // at full HP below the previous LastHP must not count as hit.
    if (enemy.HP < s.LastHP && enemy.HP != enemy.MaxHP) {
        s.Blink = 10;
        if (enemy.HP < 1) {
            s.Shrink = 31;
            s.ShrinkDelay = 20;
            s.DeathTimer = Spawn_Death_Timer();
        }
    }
    // Counting down before the parity test makes the first frame after a hit 9, an odd one, so the
    // sprite blinks out at once; the count ends on 0, which is even and leaves it visible.
    if (s.Blink > 0) --s.Blink;
    if (s.Shrink < 1) {
        if (enemy.HP > 0) {
            bool even = s.Blink % 2 == 0;
            if (even) draw_sprite();
            else if (boss_music()) draw_sprite_bright();
        }
    } else if (s.ShrinkDelay > 0) {
        // A dying enemy stands still for 20 frames, without blinking, before the first shrink
        // step.
        --s.ShrinkDelay;
        draw_sprite();
    } else {
        shrink_step();
    }
    // Stored last, since the hit test above needs the value from the previous draw.
    s.LastHP = enemy.HP;
}

void Reset_Enemy_Sprite() { EnemySprite = EnemySpriteState{}; }
