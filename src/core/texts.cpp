#include "core/texts.h"

#include "core/status_record.h"

std::string Enemy_Name(const std::string& stored) { return Tr_Ctx(kEnemyContext, stored); }
std::string Skill_Name(const std::string& stored) { return Tr_Ctx(kSkillContext, stored); }
std::string Skill_Effect(const std::string& stored) { return Tr_Ctx(kSkillEffectContext, stored); }

std::string Skill_Names(const std::string& list) {
    std::string out;
    for (size_t at = 0; at < list.size();) {
        size_t blank = list.find(' ', at);
        if (blank == std::string::npos) blank = list.size();
        if (blank > at) out += Skill_Name(list.substr(at, blank - at));
        if (blank < list.size()) out += ' ';
        at = blank + 1;
    }
    return out;
}

std::string Combatant_Name(int i) { return i == 0 ? Chara[0].Name : Enemy_Name(Chara[1].Name); }
