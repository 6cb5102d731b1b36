// Spawning effect objects: each spawn takes the highest free slot, fills its cells and
// starts it in its layer list.  A child copies its parent's position from the table.
#include "effects/effect_table.h"
#include "effects/effects.h"
#include "gfx/pictures.h"
#include "core/random.h"
#include "core/text_util.h"

namespace {

// Fields left out of a designated initializer keep these defaults, so a spawn names only what it
// sets; the names it gives must follow this declaration order.
struct Cells {
    int kind = 0, x = 0, y = 0, vx = 0, vy = 0, strip = 0, frame = 0;
    std::string text = "";
    int layer = 0, extra = 0;
};

// Returns the slot, or -1 with nothing changed when the table is full. Cells holds copies of the
// parent's numbers, so overwriting a slot cannot disturb them.
int start(const Cells& c) {
    int slot = Free_Effect_Slot();
    if (slot < 0) return -1;
    EffectObject& e = Effect[size_t(slot)];
    // Blanks the slot first, so that a field Cells does not carry keeps nothing from the slot's
    // last object.
    e = EffectObject{};
    e.Kind = c.kind;
    e.X = c.x;
    e.Y = c.y;
    e.VX = c.vx;
    e.VY = c.vy;
    e.Strip = c.strip;
    e.Frame = c.frame;
    e.Text = c.text;
    e.Layer = c.layer;
    e.Extra = c.extra;
    Sprite_Show(slot);
    return slot;
}

// A number outside 0..kEffectSlots - 1, such as the -1 of a failed spawn, yields a default object
// instead of an index past the table.
const EffectObject& parent_of(int parent) {
    static const EffectObject none{};
    return parent >= 0 && parent < kEffectSlots ? Effect[size_t(parent)] : none;
}

int value(const std::string& text) { return int(Leading_Number(text)); }
int rounded(double v) { return int(Round_Even(v)); }

}  // namespace

// Kind 0 marks a free slot. Nothing is reserved here: a second call before Kind is set returns the
// same slot.
int Free_Effect_Slot() {
    for (int slot = kEffectSlots - 1; slot >= 0; --slot)
        if (Effect[size_t(slot)].Kind == 0) return slot;
    return -1;
}

int Spawn_Digits(int, int x, int y, const std::string& text) {
    return start({.kind = 255, .x = x, .y = y, .vx = 20, .frame = 10, .text = text});
}

int Spawn_Digit(int parent, const std::string& digit) {
    const EffectObject& p = parent_of(parent);
    return start({.kind = 256, .x = p.X, .y = p.Y, .vy = 20, .frame = value(digit)});
}

int Spawn_Gauge(int, int x, int y, const std::string& text) {
    return start({.kind = 253, .x = x, .y = y, .frame = 10, .text = text});
}

int Spawn_Gauge_Digit(int parent, const std::string& code) {
    const EffectObject& p = parent_of(parent);
    int c = value(code);
    // The code packs three values: 1234 gives vx (4 + 1) * 15 = 75, frame 3 and text 12.
    return start({.kind = 254, .x = p.X, .y = p.Y, .vx = (c % 10 + 1) * 15, .strip = 4, .frame = c / 10 % 10,
                  .text = Plain_Text(c / 100)});
}

int Spawn_Star(int parent, const std::string& code) {
    const EffectObject& p = parent_of(parent);
    int c = value(code);
    return start({.kind = 231, .x = p.X, .y = p.Y, .vx = (c % 10 + 1) * 15, .strip = 6, .frame = c / 10 % 10,
                  .text = Plain_Text(c / 100)});
}

int Spawn_Spark(int parent, const std::string& code) {
    const EffectObject& p = parent_of(parent);
    int c = value(code);
    // With Rnd() at 0.5, vx is 0 and vy is 9. The rounded vx is also stored as the text.
    int vx = rounded(50 * Rnd() - 25);
    int vy = rounded(10 * Rnd() + 4);
    return start({.kind = 232, .x = p.X, .y = p.Y, .vx = vx, .vy = vy, .strip = 8, .frame = c / 10 % 10,
                  .text = Plain_Text(vx), .extra = -2});
}

int Spawn_Drop(int parent, const std::string& code) {
    const EffectObject& p = parent_of(parent);
    int c = value(code);
    // Only the height depends on the parent: with Rnd() at 0.5, y is the parent's Y - 40.
    int x = rounded(Rnd() * Window_Width());
    int y = rounded(p.Y + 20 * Rnd() - 50);
    return start({.kind = 233, .x = x, .y = y, .strip = 10, .frame = c / 10 % 10, .text = "0", .extra = -2});
}

int Spawn_Burst(int, int x, int y, const std::string&) {
    return start({.kind = 240, .x = x, .y = y, .strip = 2, .layer = 1});
}

int Spawn_Skill_Effect(int, int x, int y, const std::string& effect_no) {
    // The effect number is added to the base kind, so "3" gives kind 244.
    return start({.kind = 241 + value(effect_no), .x = x, .y = y, .strip = 2, .layer = 1});
}

int Spawn_Death_Timer() { return start({.kind = 299, .x = 0, .y = 0}); }

int Spawn_Thrown(int parent, const std::string& frame, int vx, int vy) {
    const EffectObject& p = parent_of(parent);
    return start({.kind = 230, .x = p.X, .y = p.Y, .vx = vx, .vy = vy, .strip = 2, .frame = value(frame), .layer = 1});
}
