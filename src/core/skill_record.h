#pragma once
// The skill record: one row of Waza.dat, and the skill a character has read last.  Text is
// held as UTF-8.
#include <cstdint>
#include <string>

#include "core/fields.h"

struct SkillRecord {
    int32_t No = 0;
    std::string Name;
    int32_t EffectNo = 0;
    int32_t WpCost = 0;
    int32_t Amount = 0;
    std::string Description;
    int32_t FieldUse = 0;
};

// SkillRecord.EffectNo: what a skill does.  The damage kinds hit for Amount first.
constexpr int32_t kSkillHeal = 1;        // the user's HP rises by Amount
constexpr int32_t kSkillFire = 2;        // damage; the target may burn
constexpr int32_t kSkillIce = 3;         // damage; the target may freeze
constexpr int32_t kSkillOneBlow = 4;     // damage; rarely "いちげきひっさつ" (never in a scene's battle)
constexpr int32_t kSkillWpRecovery = 5;  // the user's WP rises by Amount percent of MaxWP
constexpr int32_t kSkillSlowGauge = 6;   // the user's power gauge slows
constexpr int32_t kSkillNothing = 7;
constexpr int32_t kSkillAttackUp = 8;     // the user's attack rises by Amount for the battle
constexpr int32_t kSkillDefenceUp = 9;    // the user's defence rises by Amount for the battle
constexpr int32_t kSkillEscape = 10;      // the user leaves the battle (not a scene's battle)
constexpr int32_t kSkillDamage = 11;      // damage only
constexpr int32_t kSkillFastGauge = 12;   // damage; the target's power gauge speeds up
constexpr int32_t kSkillGaugeStart = 13;  // damage; the target's gauge starts from elsewhere for some turns
constexpr int32_t kSkillSleep = 14;       // damage; the target may fall asleep

// The stored order of a skill: a row of Waza.dat, and 7 cells inside the status record.
template <>
struct Fields<SkillRecord> {
    using is_record = void;
    template <class V>
    static void visit(V&& v) {
#define FIELD(f) v(#f, &SkillRecord::f);
        FIELD(No) FIELD(Name) FIELD(EffectNo) FIELD(WpCost) FIELD(Amount) FIELD(Description) FIELD(FieldUse)
#undef FIELD
    }
};
