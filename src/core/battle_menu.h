#pragma once
// The battle's four buttons: what they mean now, and where the skill list's cursor stands.
#include <cstdint>

// MenuState: what the four battle buttons mean, and so their captions.
constexpr int32_t kMenuCommands = 0;        // "こうげき" "とくぎ" "ぼうぎょ" "にげる"
constexpr int32_t kMenuSkills = 1;          // the skill list: "これにする" "うしろへ" "まえへ" "やめる"
constexpr int32_t kMenuGauge = 3;           // the heroine's power gauge: "とめる！！"
constexpr int32_t kMenuDefendOrEscape = 8;  // a defence or an escape is under way: "------"
constexpr int32_t kMenuActing = 9;          // an attack or a skill is under way: "------"
constexpr int32_t kMenuEnemyGauge = 15;     // the enemy's power gauge runs: "------"
constexpr int32_t kMenuBattleOver = 80;     // "つづき"
constexpr int32_t kMenuNextPage = 81;       // the victory's text waits for "つづき" before its next page

extern int32_t MenuState;         // what the four battle buttons mean now (kMenu*)
extern int32_t SkillCursor;       // skill slot under the cursor
extern int32_t SkillCursorSaved;  // skill slot the list reopens at
