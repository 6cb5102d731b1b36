// The effects under the runner's names: the cells of every slot ("Effect(42).Kind"), the
// layer lists, the enemy-sprite state, and the spawn, frame and flash procedures.
#include <stdexcept>

#include "effects/effect_table.h"
#include "effects/effects.h"
#include "core/registry.h"

void Register_Effects_Names() {
    Register_Record("Effect(#)", &Effect);
    // Settable, so that a test can lay out a frame of its own.
    Register_Array("SpriteLayers(#)", &SpriteLayers);
    Register_Record("EnemySprite", &EnemySprite);

    VELDRAN_PROC(Spawn_Digits);
    VELDRAN_PROC(Spawn_Gauge);
    VELDRAN_PROC(Spawn_Burst);
    VELDRAN_PROC(Spawn_Skill_Effect);
    VELDRAN_PROC(Spawn_Digit);
    VELDRAN_PROC(Spawn_Gauge_Digit);
    VELDRAN_PROC(Spawn_Star);
    VELDRAN_PROC(Spawn_Spark);
    VELDRAN_PROC(Spawn_Drop);
    VELDRAN_PROC(Spawn_Death_Timer);
    VELDRAN_PROC(Spawn_Thrown);
    VELDRAN_PROC(Sprite_Show);
    VELDRAN_PROC(Sprite_Hide);
    VELDRAN_PROC(Sprite_Clear);
    VELDRAN_PROC(Render_Effects);
    VELDRAN_PROC(Play_Effects);
    VELDRAN_PROC(Redraw_Battle, 0);
    VELDRAN_PROC(Draw_Enemy);
    VELDRAN_PROC(Flash_Blue);
    VELDRAN_PROC(Shake_Frame);
    // Flash_Color(target, code): the result is the colour value the code stands for.
    Register_Proc("Flash_Color", 2, 2, [](const ProcArgs& a) {
        int32_t code = Arg_As<int32_t>(a[1], 2);
        Flash_Color(Arg_As<int>(a[0], 1), code);
        return StateValue(int64_t(code));
    });
    VELDRAN_PROC(Transition_Normal);
    VELDRAN_PROC(Transition_Boss);
    VELDRAN_PROC(Transition_Last_Boss);
    VELDRAN_PROC(Fade_In_Background);
}
