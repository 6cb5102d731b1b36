// The battle's state and procedures under the runner's names.  Procedures that build message
// text return it as their result; those that work out a number return it.
#include "battle/battle.h"
#include "core/program_state.h"
#include "core/status_record.h"
#include "core/registry.h"

namespace {

// Argument `i` as a side of the battle: 0 the heroine, 1 the enemy.
int side(const ProcArgs& a, size_t i) {
    int who = Arg_As<int>(a[i], i + 1);
    if (who != 0 && who != 1)
        throw std::out_of_range("argument " + std::to_string(i + 1) + " must be 0 (the heroine) or 1 (the enemy)");
    return who;
}

// A procedure of one side that builds message text.
template <class Fn>
void text_proc(const std::string& name, Fn fn) {
    Register_Proc(name, 1, 1, [fn](const ProcArgs& a) {
        std::string text;
        return fn(side(a, 0), text);
    });
}

}  // namespace

void Register_Battle_Names() {
    Register_Value("TurnCount", &TurnCount);
    Register_Value("GaugePower", &GaugePower);
    Register_Value("EnemyGaugeTicks", &EnemyGaugeTicks);
    Register_Value("KnockOut", &KnockOut);
    Register_Value("SkillAffordable", &SkillAffordable);
    Register_Value("BattleLog", &BattleLog);
    Register_Value("MenuFocusState", &MenuFocusState);
    Register_Value("BattlePaging", &BattlePaging);
    Register_Value("BattlePageWait", &BattlePageWait);
    Register_Array("DefendBoost(#)", &DefendBoost);
    Register_Array("ComboLeft(#)", &ComboLeft);

    VELDRAN_PROC(Enter_Battle, "Nor");
    VELDRAN_PROC(Open_Battle);
    VELDRAN_PROC(Battle_Tick);
    VELDRAN_PROC(Command_Caption);
    VELDRAN_PROC(Command9_Click);
    // The band's lines are broken with CrLf, which the game setting sets.
    VELDRAN_PROC(Draw_Battle_Status).Requires([] {
        return CrLf.empty() ? "the game setting has not run (CrLf is not set)" : "";
    });
    VELDRAN_PROC(Run_Turn);
    VELDRAN_PROC(Leave_Battle);
    Register_Proc("Check_Limits", 0, 0, [](const ProcArgs&) {
        Check_Limits();
        return StateValue(int64_t(KnockOut));
    });
    Register_Proc("Run_Gauge", 1, 1, [](const ProcArgs& a) {
        Run_Gauge(side(a, 0));
        return StateValue(int64_t(GaugePower));
    });
    // The result is the amount the other side took.
    Register_Proc("Attack_Damage", 1, 1, [](const ProcArgs& a) {
        int who = side(a, 0);
        Attack_Damage(who);
        return StateValue(int64_t(Chara[size_t(1 - who)].LastAmount));
    });
    Register_Proc("Is_Immune", 2, 2, [](const ProcArgs& a) {
        return StateValue(int64_t(Is_Immune(side(a, 0), Arg_As<int>(a[1], 2)) ? 1 : 0));
    });
    // The result is the command the enemy picked.
    Register_Proc("Enemy_Pick_Skill", 1, 1, [](const ProcArgs& a) {
        int who = side(a, 0);
        Enemy_Pick_Skill(who);
        return StateValue(int64_t(Chara[size_t(who)].Command));
    });
    // These print into the battle log: the result is the whole log.
    text_proc("Attack_Hit", [](int who, std::string& text) {
        Attack_Hit(who, text);
        return StateValue(BattleLog);
    });
    text_proc("Ailment_Countdown", [](int who, std::string& text) {
        Ailment_Countdown(who, text);
        return StateValue(BattleLog);
    });
    // These build their text: the result is that text (or Ailment_Tick's verdict).
    text_proc("Use_Skill", [](int who, std::string& text) {
        Use_Skill(who, text);
        return StateValue(text);
    });
    text_proc("Ailment_Tick", [](int who, std::string& text) { return StateValue(int64_t(Ailment_Tick(who, text))); });
    text_proc("Give_Rewards", [](int winner, std::string& text) {
        Give_Rewards(text, winner);
        return StateValue(text);
    });
    Register_Proc("Level_Up", 0, 0, [](const ProcArgs&) {
        std::string text;
        Level_Up(text);
        return StateValue(text);
    });
}
