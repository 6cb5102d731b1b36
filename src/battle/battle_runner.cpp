// The battle's procedures under the runner's names.  Procedures that build message text
// return it as their result.
#include "battle/battle.h"
#include "core/game_state.h"
#include "core/registry.h"

namespace {

StateValue done() { return StateValue(int64_t(0)); }
int arg(const ProcArgs& a, size_t i) { return int(Arg_Int(a, i)); }

void register_battle_procs() {
    Register_Proc("Enter_Battle", [](const ProcArgs& a) { Enter_Battle(Arg_Text(a, 0, "Nor")); return done(); });
    Register_Proc("Open_Battle", [](const ProcArgs&) { Open_Battle(); return done(); });
    Register_Proc("Battle_Tick", [](const ProcArgs&) { Battle_Tick(); return done(); });
    Register_Proc("Command_Caption", [](const ProcArgs&) { Command_Caption(); return done(); });
    Register_Proc("Command9_Click", [](const ProcArgs& a) { Command9_Click(arg(a, 0)); return done(); });
    Register_Proc("Draw_Battle_Status", [](const ProcArgs&) { Draw_Battle_Status(); return done(); });
    Register_Proc("Check_Limits", [](const ProcArgs&) { Check_Limits(); return StateValue(int64_t(KnockOut)); });
    Register_Proc("Run_Turn", [](const ProcArgs&) { Run_Turn(); return done(); });
    Register_Proc("Run_Gauge", [](const ProcArgs& a) { Run_Gauge(arg(a, 0)); return StateValue(int64_t(GaugePower)); });
    Register_Proc("Attack_Damage", [](const ProcArgs& a) {
        Attack_Damage(arg(a, 0));
        return StateValue(int64_t(Chara[size_t(1 - (arg(a, 0) & 1))].LastAmount));
    });
    Register_Proc("Attack_Hit", [](const ProcArgs& a) { std::string t; Attack_Hit(arg(a, 0), t); return StateValue(BattleLog); });
    Register_Proc("Use_Skill", [](const ProcArgs& a) { std::string t; Use_Skill(arg(a, 0), t); return StateValue(t); });
    Register_Proc("Is_Immune", [](const ProcArgs& a) { return StateValue(int64_t(Is_Immune(arg(a, 0), arg(a, 1)) ? 1 : 0)); });
    Register_Proc("Enemy_Pick_Skill", [](const ProcArgs& a) {
        Enemy_Pick_Skill(arg(a, 0));
        return StateValue(int64_t(Chara[size_t(arg(a, 0) & 1)].Command));
    });
    Register_Proc("Ailment_Countdown", [](const ProcArgs& a) { std::string t; Ailment_Countdown(arg(a, 0), t); return StateValue(BattleLog); });
    Register_Proc("Ailment_Tick", [](const ProcArgs& a) { std::string t; return StateValue(int64_t(Ailment_Tick(arg(a, 0), t))); });
    Register_Proc("Give_Rewards", [](const ProcArgs& a) { std::string t; Give_Rewards(t, arg(a, 0)); return StateValue(t); });
    Register_Proc("Level_Up", [](const ProcArgs&) { std::string t; Level_Up(t); return StateValue(t); });
    Register_Proc("Leave_Battle", [](const ProcArgs&) { Leave_Battle(); return done(); });
}

}  // namespace

void Register_Battle_Names() { register_battle_procs(); }
