#pragma once
// The table of short-lived effect objects (damage digits, hearts, stars, sparks...) and the
// layer lists that say which slots are drawn, in which order.
#include <array>
#include <cstdint>
#include <string>

#include "core/fields.h"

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

template <>
struct Fields<EffectObject> {
    using is_record = void;
    template <class V>
    static void visit(V&& v) {
#define FIELD(f) v(#f, &EffectObject::f);
        FIELD(Kind) FIELD(X) FIELD(Y) FIELD(VX) FIELD(VY) FIELD(Tick) FIELD(Strip) FIELD(Frame) FIELD(Text) FIELD(Layer)
        FIELD(Extra)
#undef FIELD
    }
};

constexpr int kEffectSlots = 2101;

extern std::array<EffectObject, kEffectSlots> Effect;  // every slot of the table
extern EffectObject EffectWork;                        // the frame's work copy of one slot
extern std::string EffectListWork;                     // copy of the layer list being drawn
extern std::array<std::string, 7> SpriteLayers;        // per layer: "0012 0345 " (slot, four digits, blank)

// Puts the slot at the end of its layer's list (once) and restarts its frame count.
void Sprite_Show(int32_t slot);
// Takes the slot out of its layer's list.
void Sprite_Hide(int32_t slot);
// Empties every layer list and frees every slot.
void Sprite_Clear();

// Every slot free, every layer list empty.
void Reset_Effect_Table();
