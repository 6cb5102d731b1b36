// The effect frame and the loop that plays frames until the damage numbers and hearts
// (layer 0) are gone.
#include <cstdlib>

#include "effects/effect_table.h"
#include "effects/effects.h"
#include "gfx/pictures.h"
#include "platform/forms/events.h"
#include "core/battle_phase.h"
#include "core/wait.h"

void Render_Effects() {
    if (SleepBlackout) {  // nothing shows in the dark: the lists are dropped
        for (int layer = 0; layer <= 5; ++layer) SpriteLayers[size_t(layer)].clear();
        EffectListWork.clear();
        return;
    }
    Redraw_Battle();
    for (int layer = 5; layer >= 0; --layer) {
        EffectListWork = SpriteLayers[size_t(layer)];
        for (size_t at = 0; at + 5 <= EffectListWork.size(); at += 5) {
            int slot = std::atoi(EffectListWork.substr(at, 4).c_str());
            if (slot < 0 || slot >= kEffectSlots) continue;
            EffectWork = Effect[size_t(slot)];
            Apply_Effect_Rule(slot);
            EffectWork.Tick += 1;
            Effect[size_t(slot)] = EffectWork;
        }
    }
}

void Play_Effects(int n) {
    do {
        if (platform::Program_Ended()) return;
        for (int i = 0; i <= n; ++i) {
            Render_Effects();
            Wait(75);
        }
    } while (!EffectListWork.empty());  // the list of layer 0 as the last frame walked it
}
