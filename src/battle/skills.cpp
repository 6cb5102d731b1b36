// Skills: the skill action, every effect number with its two stages, immunity, and the
// enemy's choice of skill.
#include <cstdlib>

#include "battle/battle.h"
#include "core/texts.h"
#include "battle/battle_util.h"
#include "core/window.h"
#include "core/wait.h"
#include "core/battle_menu.h"
#include "core/battle_phase.h"
#include "core/program_state.h"
#include "core/skill_record.h"
#include "core/status_record.h"
#include "status/status_model.h"

namespace {

// Decides whether the first stage hits the target. All of these except kSkillDamage also have a
// case in second_stage, so their side effect comes on top of the damage.
bool is_damage(int effect) {
    switch (effect) {
    case kSkillFire: case kSkillIce: case kSkillOneBlow: case kSkillDamage: case kSkillFastGauge:
    case kSkillGaugeStart: case kSkillSleep: return true;
    default: return false;
    }
}

// LastAmount carries the final figure for the text, the HP and the number on screen, so the
// halving must come before all three: an Amount of 20 against a defender takes 10. HP is not
// clamped here; Skill_Action calls Check_Limits after both stages.
void damage_target(int t, const SkillRecord& w, std::string& text) {
    StatusRecord& target = Chara[size_t(t)];
    target.LastAmount = w.Amount;
    Show_HP_Bar(target.HP, target.MaxHP, w.Amount);
    if (target.Command == kCommandDefend) target.LastAmount = int32_t(Round_Even(target.LastAmount / 2.0));  // defending
    text += Fmt(Tr("{target}に{damage}のダメージ！"),
                {{"target", Name_Of(t)}, {"damage", Signed_Text(std::abs(target.LastAmount))}}) +
            CrLf;
    target.HP -= target.LastAmount;
    Show_Damage_Number(target.LastAmount);
    if (t == 0) Shake_Frame();
}

// Damage effects go to the target and leave at once; every case in the switch works on the user
// instead.
void first_stage(int u, int t, const SkillRecord& w, std::string& text) {
    StatusRecord& user = Chara[size_t(u)];
    if (is_damage(w.EffectNo)) {
        damage_target(t, w, text);
        return;
    }
    switch (w.EffectNo) {
    case kSkillHeal:
        user.LastAmount = w.Amount;
        // The bar takes a loss as a positive amount, so a gain is passed negated, widened first so
        // that the negation cannot overflow.
        Show_HP_Bar(user.HP, user.MaxHP, -int64_t(w.Amount));
        text += Fmt(Tr("{name}のHPが{amount}回復した！"),
                    {{"name", Name_Of(u)}, {"amount", Signed_Text(std::abs(w.Amount))}}) +
                CrLf;
        user.HP += w.Amount;
        Flash_Blue();
        break;
    case kSkillWpRecovery:
        // Amount is a percentage of MaxWP here, not a number of points: MaxWP 80 with Amount 25
        // gives 20. Dividing by 100.0 keeps the fraction for the rounding.
        user.LastAmount = int32_t(Round_Even(user.MaxWP * w.Amount / 100.0));
        text += Fmt(Tr("{name}のWPが{amount}回復した！"),
                    {{"name", Name_Of(u)}, {"amount", Signed_Text(std::abs(user.LastAmount))}}) +
                CrLf;
        user.WP += user.LastAmount;
        Flash(1, 3);
        break;
    case kSkillSlowGauge:
        user.LastAmount = -4;
        text += Fmt(Tr("{name}のパワーゲージが遅くなった！"), {{"name", Name_Of(u)}}) + CrLf;
        Flash_Blue();
        // Assigned, not added, so repeated use does not slow the gauge further; the attack and
        // defence bonuses below do add up.
        user.GaugeMod = -4;
        break;
    case kSkillAttackUp:
        user.LastAmount = w.Amount;
        text += Fmt(Tr("{name}の攻撃力が{amount}増えた！"),
                    {{"name", Name_Of(u)}, {"amount", Signed_Text(std::abs(w.Amount))}}) +
                CrLf;
        Flash(1, 0);
        user.OfeBonus += w.Amount;
        break;
    case kSkillDefenceUp:
        user.LastAmount = w.Amount;
        text += Fmt(Tr("{name}の防御力が{amount}増えた！"),
                    {{"name", Name_Of(u)}, {"amount", Signed_Text(std::abs(w.Amount))}}) +
                CrLf;
        Flash(1, 1);
        user.DefBonus += w.Amount;
        break;
    case kSkillEscape:
        user.LastAmount = w.Amount;
        // In a boss battle only the text appears, and the skill still costs its WP because
        // Use_Skill carries on.
        if (BossBattle == 1) {
            text += Tr("しかし、今の状況では逃げられなかった…") + CrLf;
        } else {
            text += (u == 0 ? Fmt(Tr("{name}は逃げだせた！"), {{"name", Name_Of(0)}})
                            : Fmt(Tr("{enemy}に逃げられた……"), {{"enemy", Name_Of(1)}})) +
                    CrLf;
            // play_part tests MenuState after the action and ends the turn on this value. The
            // captions follow MenuState, so it is set before Command_Caption.
            MenuState = kMenuBattleOver;
            BattlePhase = kPhaseOver;
            Command_Caption();
        }
        break;
    default: break;  // kSkillNothing and unknown numbers do nothing
    }
}

// The window fades from light grey to black as the heroine drops off.
void fall_asleep_fade() {
    for (int level = 250; level >= 0; level -= 10) {
        Fill_Window(platform::Rgb(level, level, level));
        Wait(10);
    }
}

// Runs after first_stage on the same target, so HP here already includes the damage. Rolls count
// from 0: Rnd_Whole(4) <= 1 succeeds on 0 and 1, half the time.
void second_stage(int u, int t, const SkillRecord& w, std::string& text) {
    StatusRecord& target = Chara[size_t(t)];
    switch (w.EffectNo) {
    case kSkillFire:
        if (Rnd_Whole(4) <= 1) {
            text += Tr("どうやらやけどしたようだ") + CrLf;
            // A burn already running keeps its remaining count; it is not renewed to 5. Freeze
            // works the same way.
            if (target.Burn <= 0) target.Burn = 5;
            Flash(t, 0);
        }
        break;
    case kSkillIce:
        if (Rnd_Whole(4) <= 1) {
            text += Tr("どうやらこおったようだ") + CrLf;
            if (target.Freeze <= 0) target.Freeze = 4;
            Flash(t, 2);
        }
        break;
    case kSkillOneBlow:
        // Never in a boss battle; otherwise rolls 0 and 1 out of ten pass.
        if (BossBattle != 0 || Rnd_Whole(10) > 1) break;
        if (t == 1) {
            text += Tr("いちげきひっさつ！！！") + CrLf;
            Flash(1, 3);
            target.HP = 0;
        } else {
            text += Tr("瀕死直前になった！！") + CrLf;
            Flash(0, 3);
            // Replaces whatever the damage left: a heroine with 12 HP hit for 30 stands at -18 and
            // is put back to 1, so this blow cannot knock her out.
            target.HP = 1;
        }
        break;
    case kSkillFastGauge:
        target.LastAmount = 3;
        text += Fmt(Tr("{target}のパワーゲージが速くなった！"), {{"target", Name_Of(t)}}) + CrLf;
        target.GaugeMod = 3;
        Flash(u, 4);
        break;
    case kSkillGaugeStart:
        // The roll gives 2 to 5, and GaugeTurns is stored one higher: a roll of 3 gives LastAmount
        // 5 and GaugeTurns 6.
        target.LastAmount = Rnd_Whole(4) + 2;
        text += Fmt(Tr("{target}のゲージ起点が変化した！"), {{"target", Name_Of(t)}}) + CrLf;
        target.GaugeTurns = target.LastAmount + 1;
        Flash(u, 4);
        break;
    case kSkillSleep:
        if (Rnd_Whole(4) <= 1 && target.Sleep <= 0) {
            text += Tr("どうやらねむってしまったようだ") + CrLf;
            // Printed now because the fade waits between its steps; otherwise the text would
            // appear only after it.
            Battle_Message("Print", text);
            target.Sleep = 3;
            // Run_Turn clears this once the heroine is able to act again.
            if (t == 0) SleepBlackout = 1;
            fall_asleep_fade();
        }
        break;
    default: break;
    }
}

}  // namespace

// Read_Skill must come first, as it fills the WorkStatus.Waza that both this method and Use_Skill
// work from. Use_Skill appends its outcome to text, which is then printed.
void Skill_Action(int i, std::string& text) {
    Battle_Message("Cls", text);
    Read_Skill(Chara[size_t(i)].SelSkill);
    mess->Caption = "";
    const SkillRecord& w = WorkStatus.Waza;
    text = Fmt(Tr("{name}は{skill}を使った!"), {{"name", Name_Of(i)}, {"skill", Skill_Name(w.Name)}}) + CrLf;
    if (i == 0) Spawn_Skill_Effect(0, 10, 35, Signed_Text(w.EffectNo));
    Battle_Message("Print", text);
    Use_Skill(i, text);
    Battle_Message("HPrint", text);
    Redraw_Battle(2);
    Check_Limits();
    GaugePower = 0;
}

// Both early returns leave WP untouched, so a refused or ineffective skill is free. A cost equal
// to the remaining WP is allowed.
void Use_Skill(int i, std::string& text) {
    int u = i & 1, t = 1 - u;
    const SkillRecord w = WorkStatus.Waza;  // the effects may read other records meanwhile
    StatusRecord& user = Chara[size_t(u)];
    if (user.WP - w.WpCost < 0) {
        text += Tr("WPが足りないです……") + CrLf;
        return;
    }
    if (Is_Immune(t, w.EffectNo)) {  // the target's list counts also for effects on the user
        text += Tr("ぜんぜん効かなかったようだ！");
        return;
    }
    first_stage(u, t, w, text);
    second_stage(u, t, w, text);
    // Paid last, so a recovery skill cannot pay for itself: the WP check above ran before its
    // gain.
    user.WP -= w.WpCost;
}

// ImmuneList holds two-digit numbers, each with a space before it, the first included. Effect 5 is
// looked up as " 05"; the space keeps a match from starting inside a number.
bool Is_Immune(int target, int effect_no) {
    std::string key = " " + Right("00" + Plain_Text(effect_no), 2);
    return InStr(Chara[size_t(target & 1)].ImmuneList, key) > 0;
}

// SkillList is made of four-character slots; an incomplete last slot is ignored, and a skill
// listed twice is twice as likely.
void Enemy_Pick_Skill(int i) {
    StatusRecord& me = Chara[size_t(i & 1)];
    int n = Len(me.SkillList) / 4;
    if (n <= 0) {
        me.Command = kCommandAttack;
        me.SelSkill = 0;
        return;
    }
    int k = Rnd_Whole(n);
    me.Command = kCommandSkill;
    // Mid counts from 1, so slot k = 2 starts at character 9.
    me.SelSkill = int32_t(Leading_Number(Mid(me.SkillList, 4 * k + 1, 4)));
    Read_Skill(me.SelSkill);
    // There is no second draw: a skill too dear for the remaining WP becomes a plain attack.
    if (me.WP < WorkStatus.Waza.WpCost) {
        me.Command = kCommandAttack;
        me.SelSkill = 0;
    }
}
