// The battle's own state: its start values and its names for the runner.
#include <stdexcept>

#include "battle/battle.h"
#include "core/registry.h"

int32_t TurnCount = 0;
int32_t GaugePower = 0;
int32_t EnemyGaugeTicks = 0;
int32_t KnockOut = kNobodyOut;
std::array<int32_t, 2> DefendBoost{};
std::array<int32_t, 2> ComboLeft{};
int32_t SkillAffordable = 0;
int32_t BattleTickBusy = 0;
std::string BattleLog;
int32_t MenuFocusState = -1;

namespace {

void reset_battle() {
    TurnCount = GaugePower = EnemyGaugeTicks = 0;
    KnockOut = kNobodyOut;
    DefendBoost.fill(0);
    ComboLeft.fill(0);
    SkillAffordable = 0;
    BattleTickBusy = 0;
    BattleLog.clear();
    MenuFocusState = -1;
}

StateEntry pair_entry(std::array<int32_t, 2>* cells) {
    auto at = [cells](const Indexes& ix) -> int32_t& {
        if (ix.empty() || ix[0] < 0 || ix[0] > 1) throw std::out_of_range("index must be 0 or 1");
        return (*cells)[size_t(ix[0])];
    };
    return {[at](const Indexes& ix) { return StateValue(int64_t(at(ix))); },
            [at](const Indexes& ix, const StateValue& v) { at(ix) = int32_t(std::get<int64_t>(v)); }};
}

void register_battle_state() {
    Register_Int("TurnCount", &TurnCount);
    Register_Int("GaugePower", &GaugePower);
    Register_Int("EnemyGaugeTicks", &EnemyGaugeTicks);
    Register_Int("KnockOut", &KnockOut);
    Register_Int("SkillAffordable", &SkillAffordable);
    Register_Text("BattleLog", &BattleLog);
    Register_Int("MenuFocusState", &MenuFocusState);
    Register_State("DefendBoost(#)", pair_entry(&DefendBoost));
    Register_State("ComboLeft(#)", pair_entry(&ComboLeft));
}

}  // namespace

void Reset_Battle() { reset_battle(); }

void Register_Battle_State_Names() { register_battle_state(); }
