// The plain attack (gauge, power, damage and the decisive-blow rules) and defending.
#include "battle/battle.h"
#include "core/texts.h"
#include "battle/battle_util.h"
#include "core/window.h"
#include "core/battle_phase.h"
#include "core/program_state.h"
#include "core/progress_record.h"
#include "core/status_record.h"
#include "sound/sound.h"

// Decides from its arguments alone and changes nothing. Crushing looks at maximum HP, not what is
// left: with a maximum of 100, 90 damage qualifies and 89 does not. Endured needs a blow that
// would empty HP still at a fifth of the maximum or more; dividing by 5.0 keeps the fraction, so a
// maximum of 12 requires 3 HP, not 2.
DecisiveBlow Decisive_Blow_Of(int target, int32_t hp, int32_t max_hp, int32_t damage, bool option_on) {
    if (!option_on) return DecisiveBlow::None;
    if (target == 1 && damage >= 0.9 * max_hp && max_hp >= 10) return DecisiveBlow::Crushing;
    if (target == 0 && hp >= max_hp / 5.0 && max_hp >= 2 && damage >= hp) return DecisiveBlow::Endured;
    return DecisiveBlow::None;
}

namespace {

// A decisive blow's hearts, number, message and flash; false for a plain one.
bool decisive_blow(int t, int32_t dmg, std::string& text) {
    // Sets HP itself, to 0 or 1; true tells Attack_Hit to skip the ordinary subtraction.
    StatusRecord& target = Chara[size_t(t)];
    switch (Decisive_Blow_Of(t, target.HP, target.MaxHP, dmg, GameProgress.HPFuzzy == 1)) {
    case DecisiveBlow::Crushing:
        Show_HP_Bar(target.HP, target.MaxHP, dmg);
        target.HP = 0;
        Show_Damage_Number(dmg);
        text = Fmt(Tr("{target}に致命的なダメージをあたえた！"), {{"target", Name_Of(t)}});
        Flash(1, 3);
        return true;
    case DecisiveBlow::Endured:
        Show_HP_Bar(1, target.MaxHP, dmg);
        target.HP = 1;
        Show_Damage_Number(dmg);
        text = Fmt(Tr("{target}は即死級だったがこらえた！"), {{"target", Name_Of(t)}});
        Flash(0, 0);
        return true;
    case DecisiveBlow::None: break;
    }
    return false;
}

}  // namespace

void Attack_Damage(int i) {
    const StatusRecord& me = Chara[size_t(i & 1)];
    StatusRecord& target = Chara[size_t(1 - (i & 1))];
    // Gauge power is a percentage of attack, and defence counts for two thirds: attack 60 at 80%
    // against defence 30 gives 48 - 20 = 28. The next line keeps a weak blow at 1.
    double d = (me.Ofe + me.OfeBonus) * GaugePower / 100.0 - (target.Def + target.DefBonus) / 1.5;
    if (d < 1) d = 1;
    target.LastAmount = int32_t(Round_Even(d));
    Draw_Battle_Status();
}

void Attack_Action(int i, std::string& text) {
    Battle_Message("Cls", text);
    text = Fmt(Tr("{name}のこうげき！"), {{"name", Name_Of(i)}}) + CrLf;
    Battle_Message("Print", text);
    if (i == 0) {
        BattlePhase = kPhaseHeroGauge;
    } else {
        // A Rnd() of 0.5 gives 100 ticks.
        EnemyGaugeTicks = int32_t(Round_Even(80 * Rnd() + 60));
        BattlePhase = kPhaseEnemyGauge;
    }
    Run_Gauge(i);
    Play_Se(3);
    text = Fmt(Tr("パワーは{power}%!!"), {{"power", Signed_Text(GaugePower)}}) + CrLf;
    Battle_Message("Print", text);
    Attack_Hit(i, text);
}

void Attack_Hit(int i, std::string& text) {
    int t = 1 - i;
    // Must come first, as it leaves the damage in the target's LastAmount, read just below.
    Attack_Damage(i);
    StatusRecord& target = Chara[size_t(t)];
    int32_t dmg = target.LastAmount;
    if (t == 0) Shake_Frame();
    if (!decisive_blow(t, dmg, text)) {
        Show_HP_Bar(target.HP, target.MaxHP, dmg);
        // HP may drop below zero here: 12 HP hit for 20 becomes -8 until Check_Limits runs.
        target.HP -= dmg;
        text = Fmt(Tr("{target}に{damage}ポイントあたえた！"), {{"target", Name_Of(t)}, {"damage", Signed_Text(dmg)}});
        Show_Damage_Number(dmg);
        if (t == 1) Spawn_Burst(0, 140, 35, Plain_Text(dmg));
    }
    // Taken before the limits are checked: a knock-out blow shows the negative remainder.
    if (i == 0 && Enemy_Known()) text += CrLf + Fmt(Tr("残{hp}"), {{"hp", Plain_Text(Chara[1].HP)}}) + CrLf;
    Battle_Message("HPrint", text);
    Redraw_Battle(2);
    Check_Limits();
    // Cleared only after the damage has been worked out from it.
    GaugePower = 0;
}

void Defend_Action(int i, std::string& text) {
    StatusRecord& me = Chara[size_t(i)];
    Battle_Message("Cls", text);
    text = Fmt(Tr("{name}は身を固めた！"), {{"name", Name_Of(i)}}) + CrLf;
    Battle_Message("Print", text);
    text = Tr("耐久力があがる！") + CrLf;
    Battle_Message("Print", text);
    // Half of base defence, without bonuses, kept separately as well as added to DefBonus. Def 30
    // gives 15, which takes 10 off a blow after the division by 1.5.
    DefendBoost[size_t(i)] = int32_t(Round_Even(me.Def / 2.0));
    me.DefBonus += DefendBoost[size_t(i)];
}
