#include "core/texts.h"

#include <algorithm>

#include "core/status_record.h"

std::string Enemy_Name(const std::string& stored) { return Tr_Ctx(kEnemyContext, stored); }
std::string Skill_Name(const std::string& stored) { return Tr_Ctx(kSkillContext, stored); }
std::string Skill_Effect(const std::string& stored) { return Tr_Ctx(kSkillEffectContext, stored); }

std::string Skill_Names(const std::string& list) {
    // What goes between two names: a blank in Japanese, a comma and a blank in English.
    const std::string between = Tr_Ctx("between two skill names", " ");
    std::string out;
    for (size_t at = 0; at < list.size();) {
        size_t blank = std::min(list.find(' ', at), list.size());
        if (blank > at) out += (out.empty() ? "" : between) + Skill_Name(list.substr(at, blank - at));
        at = blank + 1;
    }
    if (!out.empty() && list.back() == ' ') out += ' ';  // the list's last blank stays
    return out;
}

std::string Combatant_Name(int i) { return i == 0 ? Chara[0].Name : Enemy_Name(Chara[1].Name); }
