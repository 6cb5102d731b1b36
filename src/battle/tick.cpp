// The battle timer's tick: at most one step per 10 ms, never re-entered while a turn
// (which can take many seconds) runs inside it.
#include "battle/battle.h"
#include "platform/clock.h"
#include "core/battle_phase.h"
#include "sound/sound.h"

namespace {

struct BusyGuard {
    BusyGuard() { BattleTickBusy = 1; }
    ~BusyGuard() { BattleTickBusy = 0; }
};

}  // namespace

void Battle_Tick() {
    if (BattleTickBusy) return;
    uint32_t now = platform::Tick();
    if (platform::Tick_Diff(now, uint32_t(LastTick)) <= 10) return;
    BusyGuard busy;
    LastTick = int32_t(now);
    Bgm_Command(BgmNo, kBgmKeepLooping);
    if (BattlePhase == kPhaseSetUp) {
        Open_Battle();
        BattlePhase = kPhaseWaitCommand;
    }
    if (BattlePhase == kPhaseRound) Run_Turn();
    if (BattlePhase == kPhaseHeroGauge) Run_Gauge(0);
    if (BattlePhase == kPhaseEnemyGauge) Run_Gauge(1);
    if (BattlePhase == kPhaseLeave) Leave_Battle();
    Draw_Battle_Status();
}
