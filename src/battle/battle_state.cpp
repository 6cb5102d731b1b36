// The battle's own state and its start values.
#include "battle/battle.h"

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
int32_t BattlePaging = 0;
int32_t BattlePageWait = 0;

// Restores the values the definitions above start with; a variable added there needs its line
// here, or it keeps its old value.
void Reset_Battle() {
    TurnCount = GaugePower = EnemyGaugeTicks = 0;
    KnockOut = kNobodyOut;
    DefendBoost.fill(0);
    ComboLeft.fill(0);
    SkillAffordable = 0;
    BattleTickBusy = 0;
    BattleLog.clear();
    // No menu matches -1, so the next Focus_Battle_Menu picks the first usable button.
    MenuFocusState = -1;
    BattlePaging = BattlePageWait = 0;
}
