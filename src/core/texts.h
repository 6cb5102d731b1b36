#pragma once
// The texts the player reads, in the current language (platform/language.h): the game's own
// texts by Tr, Tr_Ctx and Fmt, and the names the data files hold, which stay Japanese in the
// files and are translated where they are shown.
#include <string>

#include "platform/language.h"

using platform::Fmt;
using platform::Tr;
using platform::Tr_Ctx;
using platform::Tr_Noop;
using platform::Tr_Noop_Ctx;

// Contexts of the data files' texts in the catalogue (tools/extract_texts.py uses the same).
constexpr const char* kEnemyContext = "enemy";
constexpr const char* kSkillContext = "skill";
constexpr const char* kSkillEffectContext = "skill effect";

std::string Enemy_Name(const std::string& stored);
std::string Skill_Name(const std::string& stored);
std::string Skill_Effect(const std::string& stored);
// Skill names as a level-up lists them, each in the current language, with the language's
// mark between two ("ヒール ファイア ", "Heal, Fire ").
std::string Skill_Names(const std::string& list);
// A combatant's name as shown: the heroine's as stored (the player typed it), the enemy's translated.
std::string Combatant_Name(int i);
