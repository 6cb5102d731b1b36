#pragma once
// The table of short-lived effect objects (damage digits, hearts, stars, sparks...).
#include <array>
#include <cstdint>
#include <string>

struct EffectObject {
    int32_t Kind = 0;    // behaviour number; 0 = free slot
    int32_t X = 0;       // left of the drawn frame, window pixels
    int32_t Y = 0;       // top of the drawn frame
    int32_t VX = 0;      // horizontal step per frame (or the kind's own parameter)
    int32_t VY = 0;      // vertical step per frame
    int32_t Tick = 0;    // frames since start
    int32_t Strip = 0;   // picture strip (colour buffer; its mask is the next buffer)
    int32_t Frame = 0;   // frame within the strip
    std::string Text;    // a text parameter
    int32_t Layer = 0;   // layer list 0..6
    int32_t Extra = 0;   // the kind's own value
};

constexpr int kEffectSlots = 2101;

extern std::array<EffectObject, kEffectSlots> Effect;  // every slot of the table
extern EffectObject EffectWork;                        // the frame's work copy of one slot
extern std::string EffectListWork;                     // copy of the layer list being drawn
