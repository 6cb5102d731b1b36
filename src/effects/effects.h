#pragma once
// The battle screen's effects: the scene redraw with the enemy sprite (blink and death
// shrink), flashes and shakes, the encounter transitions, and the table of short-lived
// effect objects (spawned, then moved, drawn and retired frame by frame).
#include <cstdint>
#include <string>

#include "core/fields.h"
#include "platform/surface.h"

// ---- the enemy sprite and the scene
struct EnemySpriteState {
    int32_t LastHP = 0;       // the enemy's HP when the sprite was last drawn
    int32_t Blink = 0;        // frames of blinking left after a hit
    int32_t Shrink = 0;       // death shrink: 31 when it starts, counts down by 2
    int32_t ShrinkDelay = 0;  // still frames before the shrink runs
    int32_t DeathTimer = -1;  // effect slot of the death timer object
};
template <>
struct Fields<EnemySpriteState> {
    using is_record = void;
    template <class V>
    static void visit(V&& v) {
#define FIELD(f) v(#f, &EnemySpriteState::f);
        FIELD(LastHP) FIELD(Blink) FIELD(Shrink) FIELD(ShrinkDelay) FIELD(DeathTimer)
#undef FIELD
    }
};
extern EnemySpriteState EnemySprite;  // survives between battles; reset by the end of a shrink

// The reason argument only tells where the redraw comes from; the picture is the same.
void Redraw_Battle(int reason = 0);
void Draw_Enemy();
void Flash_Blue();
void Shake_Frame();
// code: 0 red, 1 green, 2 blue, 3 white, 4 black, anything else an RGB value; on return
// code holds the colour value.  Target 0 (the heroine) also shakes the battle frame.
void Flash_Color(int target, int32_t& code);
platform::Colour Flash_Colour_Value(int32_t code);

// ---- encounter transitions
void Transition_Normal();
void Transition_Boss();
void Transition_Last_Boss();
void Fade_In_Background();

// ---- drawing on the window picture
int Window_Width();
int Window_Height();
// A filled box from (x1, y1) to (x2, y2), both corners included.
void Fill_Rect(int x1, int y1, int x2, int y2, platform::Colour colour,
               platform::Rop rop = platform::Rop::Copy);
void Fill_Window(platform::Colour colour);

// ---- effect objects.  Every spawn takes the highest free slot and returns it, or -1
// when the table is full (then nothing happens).  `unused` is a leading argument that
// callers pass as 0.
int Spawn_Digits(int unused, int x, int y, const std::string& text);
int Spawn_Digit(int parent, const std::string& digit);
int Spawn_Gauge(int unused, int x, int y, const std::string& text);
int Spawn_Gauge_Digit(int parent, const std::string& code);
int Spawn_Star(int parent, const std::string& code);
int Spawn_Spark(int parent, const std::string& code);
int Spawn_Drop(int parent, const std::string& code);
int Spawn_Burst(int unused, int x, int y, const std::string& text);
int Spawn_Skill_Effect(int unused, int x, int y, const std::string& effect_no);
int Spawn_Death_Timer();
int Spawn_Thrown(int parent, const std::string& frame, int vx, int vy);
int Free_Effect_Slot();  // the highest free slot, -1 when none

// One frame: the scene, then every live object of layers 5 down to 0.
void Render_Effects();
// Frames of 75 ms in batches of n + 1 until layer 0 was empty in the last frame.
void Play_Effects(int n);

// The rule of one kind, applied to EffectWork (the copy of `slot`); kinds 230..299 are
// built in, other modules (the ending's walkers) may add their own.
using EffectRule = void (*)(int slot);
void Set_Effect_Rule(int kind, EffectRule rule);
void Apply_Effect_Rule(int slot);

// Start values and the runner's names.
void Reset_Enemy_Sprite();   // scene.cpp
void Register_Effects_Names();
