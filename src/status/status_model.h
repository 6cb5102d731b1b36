#pragma once
// The heroine's and the enemies' records: defaults, preparation for a battle, the repair
// after it, skill learning by level and the growth rule of a level-up.
#include <cstdint>
#include <string>

#include "core/growth.h"  // the heroine's limits: kStatCap, kTopLevel, the experience ladder

struct SkillRecord;  // core/skill_record.h

extern SkillRecord LastSkill;       // the skill Can_Use_Skill examined last
extern int32_t LastSkillLevel;      // the level at which the heroine learns LastSkill

// What the last Level_Up_Growth produced; the battle and the shop build their messages from it.
extern int32_t GrowthLevels;        // n: levels gained (at least 1)
extern int32_t GrowthHP;            // gHP: added to MaxHP
extern int32_t GrowthWP;            // gWP: added to MaxWP
extern int32_t GrowthOfe;           // gOfe: added to Ofe
extern int32_t GrowthDef;           // gDef: added to Def
extern int32_t GrowthOldLevel;      // the heroine's Level before the growth
extern std::string LearnedSkills;   // skills first usable at the levels gained: "ヒール ファイア " or ""

void Hero_Defaults();   // the heroine's starting values into WorkStatus
void Enemy_Defaults();  // the placeholder opponent into WorkStatus

// Reads enemy enemyNo into WorkStatus, readies it for a battle and loads its sprite into the
// picture buffers 40/41.  The caller copies WorkStatus into Chara[1].
void Setup_Enemy(int32_t enemyNo);

// After a battle: HP at least 1 and at most MaxHP, bonuses and gauge effects cleared for
// both characters; MenuState and BattlePhase back to 0.
void Battle_Cleanup();

// 1 when Chara[who] may use skill `slot` (0..99) now, else 0.  Reads record 999 (the
// learning table) and the skill on every call; WorkStatus is left holding record 999 with
// the skill in WorkStatus.Waza.
int32_t Can_Use_Skill(int32_t slot, int32_t who);

// Skill record `number` into WorkStatus.Waza.
void Read_Skill(int32_t number);

// The heroine's level-up: finds how many levels her NextExp is worth, applies the gains to
// Chara[0] and fills the Growth* globals and LearnedSkills.
void Level_Up_Growth();

void Reset_Status_Model();
void Register_Status_Model_Names();
