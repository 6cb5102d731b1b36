// The ending's procession: four figures from strip 22 (picture 700) walking across the sky
// scene.  They live in the effect-object table but are moved and drawn here, on the panel.
#include <cstdlib>

#include "effects/effect_table.h"
#include "effects/effects.h"
#include "gfx/pictures.h"
#include "scenes/ending.h"
#include "core/window.h"

namespace {

constexpr int kWalkerKind = 80;   // kinds 80..83, one per figure
constexpr int kStrip = 22;        // picture 700: ten 40 x 40 frames, its mask in buffer 23
constexpr int kFrameSize = 40;
constexpr int kLeftEdge = -60;    // the last figure is gone once it gets here

int area_width() { return Status->Width; }

// The first figure marks time, then steps aside to the right when the second one comes in.
void first_figure(EffectObject& e) {
    e.X += e.VX;
    e.Y += e.VY;
    if (e.Tick % 10 == 0) e.Frame = std::abs(e.Frame - 1);
    if (e.Tick >= 300) {
        if (e.Tick == 300) Spawn_Walker(1, area_width(), 60);
        e.Frame = 2;
        e.VX = 1;
        if (e.Tick > 380) {
            e.VX = 0;
            e.Frame = 0;
            e.Tick = -300000;  // it stands for the rest of the ending
        }
    }
}

// The second and third figures come in from the right, stop and bob up and down.
void arriving_figure(EffectObject& e, int frame, int walk_ticks, int bob_every, int next_kind, int next_y) {
    e.Frame = frame;
    e.X += e.VX;
    if (e.Tick <= walk_ticks) e.VX = -2;
    if (e.Tick == walk_ticks) e.VX = 0;
    if (e.Tick % bob_every == 0) e.VY = std::abs(e.VY - 1);
    if (e.Tick == 500) Spawn_Walker(next_kind, area_width(), next_y);
}

// The last figure drifts left and down through the picture and leaves it.
bool passing_figure(EffectObject& e, int slot) {
    e.Frame = 5;
    e.X += e.VX;
    e.Y += e.VY;
    e.VY = 0;
    e.VX = -2;
    if (e.Tick % 10 == 0) e.VY = 1;
    if (e.X > kLeftEdge) return true;
    Sprite_Hide(slot);
    return false;
}

// Applies the figure's rule to the work copy; false when it is no longer drawn.
bool move_figure(int slot, int& draw_y) {
    EffectObject& e = EffectWork;
    switch (e.Kind) {
    case kWalkerKind: first_figure(e); draw_y = e.Y; return true;
    case kWalkerKind + 1: arriving_figure(e, 3, 80, 10, 2, 60); break;
    case kWalkerKind + 2: arriving_figure(e, 4, 50, 5, 3, 10); break;
    case kWalkerKind + 3: if (!passing_figure(e, slot)) return false; break;
    default: return false;
    }
    draw_y = e.Y + e.VY;
    return true;
}

}  // namespace

int Spawn_Walker(int k, int x, int y) {
    int slot = Free_Effect_Slot();
    if (slot < 0) return -1;
    EffectObject& e = Effect[size_t(slot)];
    e = EffectObject{};
    e.Kind = kWalkerKind + k;
    e.X = x;
    e.Y = y;
    e.Strip = kStrip;
    e.Text.assign(1, '0');  // (assigning the literal trips a false -Wrestrict in g++ 12)
    e.Layer = 0;
    Sprite_Show(slot);
    return slot;
}

void Draw_Procession() {
    for (int layer = 5; layer >= 0; --layer) {
        const std::string list = SpriteLayers[size_t(layer)];  // a figure may join while we walk it
        for (size_t at = 0; at + 5 <= list.size(); at += 5) {
            int slot = std::atoi(list.substr(at, 4).c_str());
            if (slot < 0 || slot >= kEffectSlots) continue;
            int kind = Effect[size_t(slot)].Kind;
            if (kind < kWalkerKind || kind > kWalkerKind + 3) continue;  // not one of ours
            EffectWork = Effect[size_t(slot)];
            int draw_y = 0;
            if (move_figure(slot, draw_y))
                Masked_Blit_Rect(Status->Image, EffectWork.X, draw_y, kFrameSize, kFrameSize, EffectWork.Strip,
                                 kFrameSize * EffectWork.Frame, 0);
            EffectWork.Tick += 1;
            Effect[size_t(slot)] = EffectWork;
        }
    }
}
