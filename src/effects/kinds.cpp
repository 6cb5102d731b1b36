// The behaviour of each kind of effect object, applied once per frame to the work copy
// EffectWork of one slot: move it, draw it, spawn children and stop it.
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <map>

#include "effects/effect_table.h"
#include "effects/effects.h"
#include "gfx/pictures.h"
#include "core/window.h"
#include "core/random.h"
#include "core/text_util.h"
#include "sound/sound.h"

using platform::Rop;

namespace {

EffectObject& w() { return EffectWork; }
int rounded(double v) { return int(Round_Even(v)); }
int value(const std::string& text) { return int(Leading_Number(text)); }

// Frame f of strip s at (x, y): mask AND then colour OR, or the colour alone.
void draw_frame(int s, int f, int x, int y, bool masked) {
    if (s < 0 || s + 1 > 50 || !CG[size_t(s)] || !CG[size_t(s) + 1] || !Form1) return;
    int size = PicTable[size_t(s)].CellSize;
    if (size <= 0) return;
    if (masked) {
        Masked_Blit_Rect(Form1->Image, x, y, size, size, s, f * size, 0);
    } else {
        platform::Bit_Blt(Form1->Image, x, y, size, size, CG[size_t(s)]->Image, f * size, 0, Rop::Or);
    }
}
void draw_colour() { draw_frame(w().Strip, w().Frame, w().X, w().Y, false); }
void draw_masked() { draw_frame(w().Strip, w().Frame, w().X, w().Y, true); }

void stop(int slot) { Sprite_Hide(slot); }

void thrown(int slot) {  // 230: a piece thrown up that falls back under gravity
    EffectObject& e = w();
    e.X += e.VX;
    e.Y += e.VY;
    e.VX = rounded(e.VX / 2.0);
    e.VY += 6;
    draw_colour();
    if (e.Tick <= 8) e.Frame = std::abs(e.Frame - 1);
    else if (e.Tick >= 10) e.Frame += 1;
    if (e.Frame == 5) stop(slot);
}

void star(int slot) {  // 231: swings across the middle of the window
    EffectObject& e = w();
    double half = Window_Width() / 2.0;
    e.X += e.VX;
    e.Y = e.VY;
    if (e.X < half) e.VX += 10;
    else e.VX -= 10;
    if (e.VX < 1) e.VY = rounded(35 + 20 * (e.X - half) / half);
    else e.VY = rounded(35 - 20 * (1 - std::abs(e.X - half) / half));
    draw_colour();
    e.Frame += 1;
    if (e.Frame > 4) e.Frame = 1;
    if (e.Tick > 15) stop(slot);
}

void spark(int slot) {  // 232: falls and sways back against its first push
    EffectObject& e = w();
    e.Y += e.VY;
    e.X += e.VX;
    int t = std::abs(value(e.Text));
    int push = e.VY > t ? -3 : e.VY < -t ? 3 : -2;
    e.VX += push;
    draw_colour();
    e.Frame = e.Tick * 4 / 16;
    if (e.Tick > 16) stop(slot);
}

void drop(int slot) {  // 233
    EffectObject& e = w();
    if (e.Tick == 0) Play_Se(8);
    e.Frame = e.Tick;
    draw_colour();
    if (e.Tick >= 3) stop(slot);
}

void burst(int slot) {  // 240: throws four pieces diagonally, one per frame
    EffectObject& e = w();
    static const int dirs[4][2] = {{40, -20}, {-40, -20}, {40, 20}, {-40, 20}};
    e.X += e.VX;
    e.Y += e.VY;
    if (e.Tick >= 9) {
        stop(slot);
        return;
    }
    if (e.Tick >= 1 && e.Tick <= 4) Spawn_Thrown(slot, "3", dirs[e.Tick - 1][0], dirs[e.Tick - 1][1]);
}

void fire_skill(int slot) {  // 243: a run of stars
    EffectObject& e = w();
    if (e.Tick == 1) Play_Se(6);
    e.VX += 5;
    e.X += e.VX;
    Spawn_Star(slot, Plain_Text(10 * (e.Tick % 4 + 1) + e.Tick % 10));
    if (e.Tick >= 10) stop(slot);
}

void ice_skill(int slot) {  // 244: sparks falling along a line across the top
    EffectObject& e = w();
    e.Y = -40;
    if (e.Tick == 0) e.X = 0;
    e.X += 30;
    if (e.Tick == 1) Play_Se(10);
    Spawn_Spark(slot, Plain_Text(10 * (e.Tick % 4)));
    if (e.Tick >= 10) stop(slot);
}

void bolt_skill(int slot) {  // 245: a yellow band with drops across the window
    EffectObject& e = w();
    int W = Window_Width();
    e.X = rounded(Rnd() * W);
    if (e.Tick == 0) {
        e.X = 0;
        e.Y += 25;
    }
    Spawn_Drop(slot, "0");
    int h = e.Tick <= 7 ? e.Tick + 1 : e.Tick <= 15 ? 8 : 23 - e.Tick;
    if (h > 0) Fill_Rect(0, e.Y - h / 2, W, e.Y - h / 2 + h - 1, platform::Rgb(255, 255, 0));
    if (e.Tick >= 24) stop(slot);
}

// Reads "h/m/d" of the HP hearts; a missing or zero maximum reads as an empty bar.
void hp_numbers(const std::string& text, int64_t& h, int64_t& m, int64_t& d) {
    size_t a = text.find('/'), b = a == std::string::npos ? a : text.find('/', a + 1);
    h = Leading_Number(text.substr(0, a));
    m = a == std::string::npos ? 0 : Leading_Number(text.substr(a + 1, b == std::string::npos ? b : b - a - 1));
    d = b == std::string::npos ? 0 : Leading_Number(text.substr(b + 1));
}

void hp_hearts(int slot) {  // 253: starts all ten hearts in its first frame and ends
    EffectObject& e = w();
    e.X += e.VX;
    for (int pass = 0; pass < 11; ++pass) {
        int64_t h, m, d;
        hp_numbers(e.Text, h, m, d);
        int k = 9 - e.Tick;
        int64_t p1 = m > 0 ? int64_t(std::floor(100.0 * double(h) / double(m))) : 0;
        int64_t p2 = m > 0 ? int64_t(std::floor(100.0 * double(h - d) / double(m))) : 0;
        int a = int(std::clamp<int64_t>(p1 - 10 * k, 0, 9));
        int b = int(std::clamp<int64_t>(p2 - 10 * k, 0, 9));
        if (e.Tick < 10) Spawn_Gauge_Digit(slot, Plain_Text(100 * b + 10 * a + k));
        else {
            stop(slot);
            return;
        }
        e.Tick += 1;
    }
}

void heart(int slot) {  // 254: glides in, changes its fill, slides out to the left
    EffectObject& e = w();
    e.X += e.VX;
    e.Y += e.VY;
    if (e.Tick < 8) e.VX = rounded(e.VX / 3.0);
    int target = value(e.Text);
    if (e.Tick >= 4 && e.Frame != target) e.Frame += e.Frame < target ? 1 : -1;
    if (e.Tick >= 12) {
        e.VX -= 20;
        if (e.X < -50) {
            stop(slot);
            return;
        }
    }
    draw_colour();
}

void digits(int slot) {  // 255: lays out one bouncing digit per frame
    EffectObject& e = w();
    e.X += e.VX;
    if (e.Text.empty()) {
        stop(slot);
        return;
    }
    std::string first = Left(e.Text, 1);
    e.Text = Mid(e.Text, 2);
    Spawn_Digit(slot, first);
}

void digit(int slot) {  // 256: drops, bounces twice and settles
    EffectObject& e = w();
    if (e.Tick == 1 || e.Tick == 3) e.VY = rounded(-e.VY / 2.0);
    if (e.Tick == 5) e.VY = 0;
    e.X += e.VX;
    e.Y += e.VY;
    draw_masked();
    if (e.Tick >= 11) stop(slot);
}

void rain(int slot) {  // 290: keeps dropping pieces from random places, for ever
    EffectObject& e = w();
    if (e.Tick < 7) {
        e.X = rounded(Rnd() * Window_Width());
        Spawn_Thrown(slot, "4", 0, rounded(60 + 60 * Rnd()));
    }
    if (e.Tick == 7) e.Tick = 0;
}

void death_timer(int slot) {  // 299: only keeps the frames running
    if (w().Tick >= 149) stop(slot);
}

std::map<int, EffectRule>& rules() {
    static std::map<int, EffectRule> table = {
        {230, thrown},     {231, star},       {232, spark},     {233, drop},  {240, burst},
        {243, fire_skill}, {244, ice_skill},  {245, bolt_skill}, {253, hp_hearts},
        {254, heart},      {255, digits},     {256, digit},     {290, rain}, {299, death_timer},
    };
    return table;
}

}  // namespace

void Set_Effect_Rule(int kind, EffectRule rule) { rules()[kind] = rule; }

void Apply_Effect_Rule(int slot) {
    auto it = rules().find(EffectWork.Kind);
    if (it != rules().end()) it->second(slot);
}
