#include "effects/effect_table.h"

#include "shell/reset.h"

std::array<EffectObject, kEffectSlots> Effect;
EffectObject EffectWork;
std::string EffectListWork;

static void Reset_Effect_Table() {
    Effect.fill(EffectObject{});
    EffectWork = EffectObject{};
    EffectListWork.clear();
}
VELDRAN_RESET(Reset_Effect_Table);
