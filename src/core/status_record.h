#pragma once
// The status record: the heroine, an enemy of Teki.dat, and the two characters of a battle.
// Text is held as UTF-8.
#include <array>
#include <cstdint>
#include <string>

#include "core/fields.h"
#include "core/skill_record.h"

// StatusRecord.Command: what a character does this turn.
constexpr int32_t kCommandAttack = 0, kCommandSkill = 1, kCommandDefend = 2, kCommandEscape = 3;

struct StatusRecord {
    int32_t No = 0;  // enemy number; 0 for the heroine
    std::string Name;
    int32_t Level = 0;
    int32_t HP = 0;
    int32_t MaxHP = 0;
    int32_t WP = 0;
    int32_t MaxWP = 0;
    int32_t Ofe = 0;
    int32_t OfeBonus = 0;  // cleared at the end of every battle
    int32_t Def = 0;
    int32_t DefBonus = 0;     // cleared at the end of every battle
    int32_t Exp = 0;          // heroine: collected; enemy: given when beaten
    int32_t NextExp = 0;      // experience still needed for the next level
    int32_t NextExpBase = 0;  // copy of NextExp taken when the record is made
    int32_t Money = 0;
    int32_t Burn = 0;
    int32_t Freeze = 0;
    int32_t Sleep = 0;
    int32_t Spare18 = 0;
    int32_t Spare19 = 0;
    int32_t LastAmount = 0;  // last damage, healing or effect amount worked out in battle
    std::string SkillList;   // "001 005 008 "
    std::string ImmuneList;  // "02 03 04 "
    SkillRecord Waza;        // the skill most recently read from the skill file
    int32_t ColorPic = 0;
    int32_t Pic = 0;  // the enemy sprite is bitmap 899 + Pic
    int32_t GaugeBase = 0;
    int32_t GaugeMod = 0;
    int32_t GaugeTurns = 0;
    int32_t Command = 0;  // kCommandAttack, kCommandSkill, kCommandDefend or kCommandEscape
    int32_t SelSkill = 0;
    int32_t Attacks = 0;
};

// The stored order of a status record (Teki.dat and the save's heroine): 32 fields, and 38
// cells with the skill record in place.
template <>
struct Fields<StatusRecord> {
    using is_record = void;
    template <class V>
    static void visit(V&& v) {
        // clang-format off
#define FIELD(f) v(#f, &StatusRecord::f);
        FIELD(No) FIELD(Name) FIELD(Level) FIELD(HP) FIELD(MaxHP) FIELD(WP) FIELD(MaxWP) FIELD(Ofe) FIELD(OfeBonus)
        FIELD(Def) FIELD(DefBonus) FIELD(Exp) FIELD(NextExp) FIELD(NextExpBase) FIELD(Money) FIELD(Burn) FIELD(Freeze)
        FIELD(Sleep) FIELD(Spare18) FIELD(Spare19) FIELD(LastAmount) FIELD(SkillList) FIELD(ImmuneList) FIELD(Waza)
        FIELD(ColorPic) FIELD(Pic) FIELD(GaugeBase) FIELD(GaugeMod) FIELD(GaugeTurns) FIELD(Command) FIELD(SelSkill)
        FIELD(Attacks)
#undef FIELD
        // clang-format on
    }
};

// Completes a record made from defaults or read from the enemy file.
void Apply_Creation_Rule(StatusRecord& r);

extern std::array<StatusRecord, 2> Chara;  // Chara[0] the heroine, Chara[1] the current enemy
extern StatusRecord WorkStatus;            // load buffer for defaults, enemies and skills
