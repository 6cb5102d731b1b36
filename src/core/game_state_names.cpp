// The shared state under the names the scenario runner uses: "Chara(0).HP",
// "WorkStatus.Waza.Name", "GameProgress.FloorEventDone(3)", "AutoMap(7,3,1)", "BattlePhase".
#include <stdexcept>

#include "core/game_state.h"
#include "core/auto_map.h"
#include "core/battle_menu.h"
#include "core/battle_phase.h"
#include "core/input_state.h"
#include "core/program_state.h"
#include "core/progress_record.h"
#include "core/status_record.h"
#include "core/registry.h"

// Binds script paths to the game's live globals. Each entry keeps a pointer or a function that
// finds the cell, so a read gives the current value and a write changes the game at once, checked
// only against the cell's type and range. Records expand into one path for each field. A second
// run without Clear_Names in between throws std::logic_error at the first name.
void Register_Game_State_Names() {
    // The leading index picks the array element: "Chara(1).HP" reaches Chara[1], while index 2
    // throws std::out_of_range.
    Register_Record("Chara(#)", &Chara);
    Register_Record("WorkStatus", &WorkStatus);
    Register_Record("GameProgress", &GameProgress);
    Register_State("AutoMap(#,#,#)",
                   Cell_Entry<uint8_t>(
                       [](const Indexes& ix) -> uint8_t& {
                           // The check works on the 64-bit indexes, before they are narrowed to
                           // int; afterwards 4294967296 would pass as 0.
                           if (!AutoMapArray::In_Range(ix[0], ix[1], ix[2]))
                               throw std::out_of_range("AutoMap has columns and rows 0..100, floors 0..10");
                           return AutoMap(int(ix[0]), int(ix[1]), int(ix[2]));
                       },
                       Access::ReadWrite));
    Register_Value("CommandLine", &CommandLine);
    Register_Array("FormSize(#)", &FormSize);
    Register_Value("LastTick", &LastTick);
    Register_Value("MenuState", &MenuState);
    Register_Value("BattlePhase", &BattlePhase);
    Register_Value("SkillCursor", &SkillCursor);
    Register_Value("SkillCursorSaved", &SkillCursorSaved);
    Register_Value("WalkSpeed", &WalkSpeed);
    Register_Value("Busy", &Busy);
    Register_Value("ArrowKey", &ArrowKey);
    Register_Value("KeyCode", &KeyCode);
    Register_Value("ButtonOn", &ButtonOn);
    Register_Value("ArrowTapped", &ArrowTapped);
    Register_Value("WalkRunning", &WalkRunning);
    Register_Value("CrLf", &CrLf);
    Register_Value("BossEnemyNo", &BossEnemyNo);
    Register_Value("BossBattle", &BossBattle);
    Register_Value("SleepBlackout", &SleepBlackout);
    // Fields of the progress record, also without the record's name, as the game's texts use them.
    Register_Value("InputLock", &GameProgress.InputLock);
    Register_Value("EncounterLeft", &GameProgress.EncounterLeft);
    Register_Value("LastArrow", &GameProgress.LastArrow);
}
