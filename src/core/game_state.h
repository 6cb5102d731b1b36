#pragma once
// The shared game state's reset and its names for the scenario runner.  The state itself is
// plain globals, read and written directly by every module, each declared in the header of
// its concern:
//   core/status_record.h    StatusRecord, kCommand*, Chara, WorkStatus (core/skill_record.h:
//                           SkillRecord, kSkill*)
//   core/progress_record.h  GameProgressRecord, GameProgress, kFloorMapBase, kBattleBackgroundBase
//   core/auto_map.h         AutoMapArray, AutoMap
//   core/battle_phase.h     BattlePhase (kPhase*), LastTick, BossBattle, BossEnemyNo, SleepBlackout
//   core/battle_menu.h      MenuState (kMenu*), SkillCursor, SkillCursorSaved
//   core/input_state.h      Busy, the map's keys, WalkRunning, WalkSpeed
//   core/program_state.h    CommandLine, FormSize, CrLf
// Include the one a file uses, not this one: a change to one record then rebuilds only what
// uses that record.

// Puts every shared global back to its start value (program start, or a fresh test).
void Reset_Game_State();

// The state's names for the scenario runner (game_state_names.cpp).
void Register_Game_State_Names();
