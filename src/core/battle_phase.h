#pragma once
// Where the battle stands: the phase its timer runs, the timer's last step, and what kind of
// battle it is.
#include <cstdint>

// BattlePhase: what the next battle tick does.
constexpr int32_t kPhaseSetUp = 0;        // open the battle
constexpr int32_t kPhaseWaitCommand = 1;  // nothing: the buttons wait for a command
constexpr int32_t kPhaseRound = 2;        // play a round (also: the heroine stopped her gauge)
constexpr int32_t kPhaseHeroGauge = 3;    // run the heroine's power gauge
constexpr int32_t kPhaseEnemyGauge = 4;   // run the enemy's power gauge
constexpr int32_t kPhaseOver = 80;        // the battle is over: "つづき" waits
constexpr int32_t kPhaseLeave = 100;      // leave the battle

extern int32_t BattlePhase;    // phase the battle timer runs (kPhase*)
extern int32_t LastTick;       // tick of the last battle-timer step
extern int32_t BossEnemyNo;    // enemy of a battle started by a scene
extern int32_t BossBattle;     // 1 when a scene started the current battle
extern int32_t SleepBlackout;  // 1 while the heroine sleeps in battle
