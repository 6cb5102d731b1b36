// Enemy preparation, the repair after a battle, skill learning by level and the growth rule.
#include "status/status_model.h"

#include <cstdio>

#include "gfx/pictures.h"
#include "persist/data_files.h"
#include "core/window.h"
#include "core/random.h"
#include "core/registry.h"
#include "core/text_util.h"
#include "core/battle_menu.h"
#include "core/battle_phase.h"
#include "core/progress_record.h"
#include "core/skill_record.h"
#include "core/status_record.h"

// Prepares enemies, repairs both combatants after a battle, looks up skills and applies level
// gains. File records are read through the shared WorkStatus, so a lookup replaces what it held,
// and callers must take what they need before the next read. Level_Up_Growth ends by scanning the
// skill slots through Can_Use_Skill, which leaves its findings in LastSkill and LastSkillLevel.
// The Growth values and LearnedSkills keep the outcome of the latest level gain for others to
// read.
SkillRecord LastSkill;
int32_t LastSkillLevel = 0;
int32_t GrowthLevels = 0;
int32_t GrowthHP = 0;
int32_t GrowthWP = 0;
int32_t GrowthOfe = 0;
int32_t GrowthDef = 0;
int32_t GrowthOldLevel = 0;
std::string LearnedSkills;

namespace {

constexpr int kHeroRecord = 999;   // record 999 of the enemy file carries the learning table
constexpr int kLearnSlots = 22;    // skill slots 0..21 are scanned for newly learned skills

}  // namespace

// The enemy is left in WorkStatus; Chara[1] is not touched here. The picture's name is 899 plus
// Pic, so Pic 1 loads "900".
void Setup_Enemy(int32_t enemyNo) {
    Read_Dat_Record(kEnemyFile, enemyNo);
    Apply_Creation_Rule(WorkStatus);
    if (!CG[40] || !CG[41]) Create_Picture_Buffers();
    int16_t size = 128, code = 1;
    Load_Picture(size, 40, std::to_string(899 + WorkStatus.Pic), code, 1.0);
}

// Applies to both entries of Chara: HP 0 becomes 1, and HP 60 with MaxHP 50 becomes 50. WP is left
// as the battle ended it.
void Battle_Cleanup() {
    for (StatusRecord& c : Chara) {
        if (c.HP < 1) c.HP = 1;
        if (c.MaxHP < c.HP) c.HP = c.MaxHP;
        c.OfeBonus = c.DefBonus = 0;
        c.GaugeMod = c.GaugeTurns = 0;
    }
    MenuState = kMenuCommands;
    BattlePhase = kPhaseSetUp;
}

void Read_Skill(int32_t number) { Read_Dat_Record(kSkillFile, number); }

// Returns 1 if the combatant's level reaches the slot's learning level and the skill's FieldUse is
// not 0. A slot that is 0 or not in the table clears the user's Waza.Name and returns 0, with
// LastSkill and LastSkillLevel still those of an earlier call.
int32_t Can_Use_Skill(int32_t slot, int32_t who) {
    StatusRecord& user = Chara[who == 1 ? 1 : 0];
    Read_Dat_Record(kEnemyFile, kHeroRecord);
    char key[16];
    std::snprintf(key, sizeof key, "%02d=", slot);
    // A reference into WorkStatus, not a copy, so the level has to be parsed before Read_Skill
    // loads the next record.
    const std::string& table = WorkStatus.Name;
    int at = InStr(table, key);
    if (at == 0 || slot == 0) {
        user.Waza.Name.clear();
        return 0;
    }
    // For slot 5 the key is "05=", and a table holding "05=12" gives level 12.
    int32_t level = int32_t(Leading_Number(Mid(table, at + Len(key), 2)));
    int32_t usable = user.Level >= level ? 1 : 0;
    Read_Skill(slot);
    LastSkill = WorkStatus.Waza;
    LastSkillLevel = level;
    // This changes the result alone; LastSkill and LastSkillLevel are already set, so
    // newly_learned, which ignores the result, lists such skills too.
    if (LastSkill.FieldUse == 0) usable = 0;
    return usable;
}

namespace {

int32_t nearest(double v) { return int32_t(Round_Even(v)); }

// Skills whose learning level lies in old+1 .. old+n, each name once, each followed by a blank.
std::string newly_learned(int32_t old_level, int32_t n) {
    std::string list;
    int32_t saved_cursor = SkillCursor;  // the battle's cursor is the slot counter of this scan
    for (int32_t k = 1; k <= n; ++k)
        for (SkillCursor = 0; SkillCursor < kLearnSlots; ++SkillCursor) {
            // Slot 0 takes the early return, so a scan also empties Chara[0].Waza.Name. A slot
            // without an entry leaves the previous skill in LastSkill, and the name test below
            // keeps it from being listed twice.
            Can_Use_Skill(SkillCursor, 0);
            if (LastSkillLevel == old_level + k && InStr(list, LastSkill.Name) == 0) list += LastSkill.Name + " ";
        }
    SkillCursor = saved_cursor;
    return list;
}

}  // namespace

// Gains at least one level, then goes on while NextExp stays at 0 or below. The gains are summed
// in locals and h.Level stays at the old level until the loop ends, hence the h.Level + n in the
// tests.
void Level_Up_Growth() {
    StatusRecord& h = Chara[0];
    int32_t n = 0, g_ofe = 0, g_def = 0, g_hp = 0, g_wp = 0;
    for (;;) {
        ++n;
        // Each total is rounded again every round. With Rnd between 0 and 1, a level adds 4 to 7
        // here.
        g_ofe = nearest(g_ofe + 4 + 3 * Rnd());
        g_def = nearest(g_def + 3 + 3 * Rnd());
        g_hp = nearest(g_hp + 16 + 8 * Rnd());
        g_wp = nearest(g_wp + 7 + 5 * Rnd());
        // Trims the gain rather than the stat, so the Growth values report what was really added:
        // a stat 3 below the cap gains at most 3.
        if (h.MaxHP + g_hp > kStatCap) g_hp = kStatCap - h.MaxHP;
        if (h.MaxWP + g_wp > kStatCap) g_wp = kStatCap - h.MaxWP;
        if (h.Def + g_def > kStatCap) g_def = kStatCap - h.Def;
        if (h.Ofe + g_ofe > kStatCap) g_ofe = kStatCap - h.Ofe;
        h.NextExpBase = Next_Exp_Base(h.NextExpBase);
        if (h.Level + n >= kTopLevel) h.NextExp = 0;  // experience carried over is dropped
        // A negative NextExp is experience beyond the last threshold. At -5 with a new base of 12
        // it becomes 7 and the loop ends; at -30 it becomes -18 and another level follows.
        h.NextExp += h.NextExpBase;
        if (h.NextExp > 0 || h.Level + n >= kTopLevel) break;
        if (h.Level % 3 == 0 && GameProgress.RegenEvery > 2) GameProgress.RegenEvery -= 7;
    }
    // Must be taken before the level is raised, as newly_learned counts up from it.
    GrowthOldLevel = h.Level;
    h.Level += n;
    h.MaxHP += g_hp;
    h.MaxWP += g_wp;
    h.HP = h.MaxHP;
    h.WP = h.MaxWP;
    h.Ofe += g_ofe;
    h.Def += g_def;
    GrowthLevels = n;
    GrowthHP = g_hp;
    GrowthWP = g_wp;
    GrowthOfe = g_ofe;
    GrowthDef = g_def;
    LearnedSkills = newly_learned(GrowthOldLevel, n);
}

void Reset_Status_Model() {
    LastSkill = SkillRecord{};
    LastSkillLevel = 0;
    GrowthLevels = GrowthHP = GrowthWP = GrowthOfe = GrowthDef = GrowthOldLevel = 0;
    LearnedSkills.clear();
}

void Register_Status_Model_Names() {
    Register_Value("LastSkillLevel", &LastSkillLevel);
    Register_Record("LastSkill", &LastSkill);
    Register_Value("GrowthLevels", &GrowthLevels);
    Register_Value("GrowthHP", &GrowthHP);
    Register_Value("GrowthWP", &GrowthWP);
    Register_Value("GrowthOfe", &GrowthOfe);
    Register_Value("GrowthDef", &GrowthDef);
    Register_Value("GrowthOldLevel", &GrowthOldLevel);
    Register_Value("LearnedSkills", &LearnedSkills);
    VELDRAN_PROC(Hero_Defaults);
    VELDRAN_PROC(Enemy_Defaults);
    VELDRAN_PROC(Setup_Enemy);
    VELDRAN_PROC(Battle_Cleanup);
    VELDRAN_PROC(Can_Use_Skill);
    VELDRAN_PROC(Read_Skill);
    // The result is the number of levels gained.
    Register_Proc("Level_Up_Growth", 0, 0, [](const ProcArgs&) {
        Level_Up_Growth();
        return StateValue(int64_t(GrowthLevels));
    });
}
