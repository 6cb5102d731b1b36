// The shared globals, defined once, and their reset.
#include "core/game_state.h"
#include "core/auto_map.h"
#include "core/battle_menu.h"
#include "core/battle_phase.h"
#include "core/input_state.h"
#include "core/program_state.h"
#include "core/progress_record.h"
#include "core/status_record.h"

// Index 0 is the heroine and 1 the enemy; the battle code relies on this order when it takes 1 - u
// as the opponent.
std::array<StatusRecord, 2> Chara;
StatusRecord WorkStatus;
GameProgressRecord GameProgress;
AutoMapArray AutoMap;

std::string CommandLine;
std::array<int32_t, 2> FormSize{};
int32_t LastTick = 0;
int32_t MenuState = 0;
int32_t BattlePhase = 0;
int32_t SkillCursor = 0;
int32_t SkillCursorSaved = 0;
int32_t WalkSpeed = 0;
int32_t Busy = 0;
int16_t ArrowKey = 0;
int16_t KeyCode = 0;
int16_t ButtonOn = 0;
int16_t ArrowTapped = 0;
int32_t WalkRunning = 0;
// Starts empty and is emptied again by a reset, so texts joined with it get line breaks only after
// it has been filled.
std::string CrLf;
int32_t BossEnemyNo = 0;
int32_t BossBattle = 0;
int32_t SleepBlackout = 0;

// A global added above needs a line here too, or its value survives the reset. Zero is meaningful
// for the battle: kPhaseSetUp and kMenuCommands.
void Reset_Game_State() {
    Chara = {};
    WorkStatus = {};
    GameProgress = {};
    AutoMap = {};
    CommandLine.clear();
    FormSize = {};
    LastTick = MenuState = BattlePhase = SkillCursor = SkillCursorSaved = WalkSpeed = Busy = 0;
    ArrowKey = KeyCode = ButtonOn = ArrowTapped = 0;
    WalkRunning = 0;
    CrLf.clear();
    BossEnemyNo = BossBattle = SleepBlackout = 0;
}

