// The effects under the runner's names: the cells of every slot ("Effect(42).Kind"), the
// enemy-sprite state, and the spawn, frame and flash procedures.
#include <stdexcept>

#include "effects/effect_table.h"
#include "effects/effects.h"
#include "gfx/pictures.h"
#include "core/registry.h"

namespace {

EffectObject& slot_at(const Indexes& ix) {
    if (ix.empty() || ix[0] < 0 || ix[0] >= kEffectSlots) throw std::out_of_range("Effect slot must be 0..2100");
    return Effect[size_t(ix[0])];
}

template <class Field>
void int_cell(const std::string& name, Field field) {
    Register_State("Effect(#)." + name,
                   {[=](const Indexes& ix) { return StateValue(int64_t(field(slot_at(ix)))); },
                    [=](const Indexes& ix, const StateValue& v) { field(slot_at(ix)) = int32_t(std::get<int64_t>(v)); }});
}

StateValue done() { return StateValue(int64_t(0)); }
int arg(const ProcArgs& a, size_t i) { return int(Arg_Int(a, i)); }

void register_effects() {
#define CELL(f) int_cell(#f, [](EffectObject& e) -> int32_t& { return e.f; });
    CELL(Kind) CELL(X) CELL(Y) CELL(VX) CELL(VY) CELL(Tick) CELL(Strip) CELL(Frame) CELL(Layer) CELL(Extra)
#undef CELL
    Register_State("Effect(#).Text", {[](const Indexes& ix) { return StateValue(slot_at(ix).Text); },
                                      [](const Indexes& ix, const StateValue& v) {
                                          if (auto* s = std::get_if<std::string>(&v)) slot_at(ix).Text = *s;
                                          else slot_at(ix).Text = std::to_string(std::get<int64_t>(v));
                                      }});
    // The layer lists by index, as "SpriteLayers(0)"; settable so a test can lay out a frame.
    auto layer = [](const Indexes& ix) -> std::string& {
        if (ix.empty() || ix[0] < 0 || ix[0] > 6) throw std::out_of_range("SpriteLayers index out of range");
        return SpriteLayers[size_t(ix[0])];
    };
    Register_State("SpriteLayers(#)", {[=](const Indexes& ix) { return StateValue(layer(ix)); },
                                       [=](const Indexes& ix, const StateValue& v) { layer(ix) = std::get<std::string>(v); }});
    Register_Int("EnemySprite.LastHP", &EnemySprite.LastHP);
    Register_Int("EnemySprite.Blink", &EnemySprite.Blink);
    Register_Int("EnemySprite.Shrink", &EnemySprite.Shrink);
    Register_Int("EnemySprite.ShrinkDelay", &EnemySprite.ShrinkDelay);
    Register_Int("EnemySprite.DeathTimer", &EnemySprite.DeathTimer);

    auto xy_text = [](int (*fn)(int, int, int, const std::string&)) {
        return [fn](const ProcArgs& a) { return StateValue(int64_t(fn(arg(a, 0), arg(a, 1), arg(a, 2), Arg_Text(a, 3)))); };
    };
    auto parent_text = [](int (*fn)(int, const std::string&)) {
        return [fn](const ProcArgs& a) { return StateValue(int64_t(fn(arg(a, 0), Arg_Text(a, 1)))); };
    };
    Register_Proc("Spawn_Digits", xy_text(Spawn_Digits));
    Register_Proc("Spawn_Gauge", xy_text(Spawn_Gauge));
    Register_Proc("Spawn_Burst", xy_text(Spawn_Burst));
    Register_Proc("Spawn_Skill_Effect", xy_text(Spawn_Skill_Effect));
    Register_Proc("Spawn_Digit", parent_text(Spawn_Digit));
    Register_Proc("Spawn_Gauge_Digit", parent_text(Spawn_Gauge_Digit));
    Register_Proc("Spawn_Star", parent_text(Spawn_Star));
    Register_Proc("Spawn_Spark", parent_text(Spawn_Spark));
    Register_Proc("Spawn_Drop", parent_text(Spawn_Drop));
    Register_Proc("Spawn_Death_Timer", [](const ProcArgs&) { return StateValue(int64_t(Spawn_Death_Timer())); });
    Register_Proc("Spawn_Thrown", [](const ProcArgs& a) {
        return StateValue(int64_t(Spawn_Thrown(arg(a, 0), Arg_Text(a, 1), arg(a, 2), arg(a, 3))));
    });
    Register_Proc("Sprite_Show", [](const ProcArgs& a) { Sprite_Show(int32_t(Arg_Int(a, 0))); return done(); });
    Register_Proc("Sprite_Hide", [](const ProcArgs& a) { Sprite_Hide(int32_t(Arg_Int(a, 0))); return done(); });
    Register_Proc("Sprite_Clear", [](const ProcArgs&) { Sprite_Clear(); return done(); });
    Register_Proc("Render_Effects", [](const ProcArgs&) { Render_Effects(); return done(); });
    Register_Proc("Play_Effects", [](const ProcArgs& a) { Play_Effects(arg(a, 0)); return done(); });
    Register_Proc("Redraw_Battle", [](const ProcArgs& a) { Redraw_Battle(arg(a, 0)); return done(); });
    Register_Proc("Draw_Enemy", [](const ProcArgs&) { Draw_Enemy(); return done(); });
    Register_Proc("Flash_Blue", [](const ProcArgs&) { Flash_Blue(); return done(); });
    Register_Proc("Shake_Frame", [](const ProcArgs&) { Shake_Frame(); return done(); });
    Register_Proc("Flash_Color", [](const ProcArgs& a) {
        int32_t code = int32_t(Arg_Int(a, 1));
        Flash_Color(arg(a, 0), code);
        return StateValue(int64_t(code));
    });
    Register_Proc("Transition_Normal", [](const ProcArgs&) { Transition_Normal(); return done(); });
    Register_Proc("Transition_Boss", [](const ProcArgs&) { Transition_Boss(); return done(); });
    Register_Proc("Transition_Last_Boss", [](const ProcArgs&) { Transition_Last_Boss(); return done(); });
    Register_Proc("Fade_In_Background", [](const ProcArgs&) { Fade_In_Background(); return done(); });
}

}  // namespace

void Register_Effects_Names() { register_effects(); }
