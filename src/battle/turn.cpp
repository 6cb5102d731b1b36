// A turn: the heroine's part, then the enemy's; ailments first, then the action, repeated
// while a combo lasts.  A heroine who cannot act next turn either goes straight on.
#include "battle/battle.h"
#include "core/texts.h"
#include "battle/battle_util.h"
#include "core/window.h"
#include "core/battle_menu.h"
#include "core/battle_phase.h"
#include "core/program_state.h"
#include "core/status_record.h"

namespace {

void act(int i, std::string& text) {
    StatusRecord& me = Chara[size_t(i)];
    // A defence raised by defending lasts until its owner's next action.
    me.DefBonus -= DefendBoost[size_t(i)];
    DefendBoost[size_t(i)] = 0;
    if (me.Command != kCommandAttack) ComboLeft[size_t(i)] = 0;  // only attacks repeat
    switch (me.Command) {
    case kCommandAttack: Attack_Action(i, text); break;
    case kCommandSkill: Skill_Action(i, text); break;
    case kCommandDefend: Defend_Action(i, text); break;
    case kCommandEscape: Escape_Action(i, text); break;
    default: break;
    }
}

// One combatant's part of the turn; true when the battle has been decided.
bool play_part(int i) {
    std::string text;
    ComboLeft[size_t(i)] = Chara[size_t(i)].Attacks;
    Battle_Message("Cls", text);
    text = Fmt(Tr("{name}のターン"), {{"name", Name_Of(i)}}) + CrLf;
    Battle_Message("Print", text);
    int r = Ailment_Tick(i, text);
    if (r != 0) Battle_Message("Print", text);
    bool acts = !(r == 1 || KnockOut == kEnemyOut || KnockOut == kHeroineOut);
    if (!acts) {
        ComboLeft[size_t(i)] = 0;
    } else {
        if (Rnd_Whole(15) < 2) ComboLeft[size_t(i)] += 1;
        if (i == 1) {
            Chara[1].Command = Rnd_Whole(2);  // kCommandAttack or kCommandSkill
            if (Chara[1].Command == kCommandSkill) Enemy_Pick_Skill(1);
        }
    }
    for (;;) {
        if (acts) act(i, text);
        Check_Limits();
        if (KnockOut == kEnemyOut) Victory(text);
        if (KnockOut == kHeroineOut) Defeat(text);
        if (MenuState == kMenuBattleOver) return true;
        ComboLeft[size_t(i)] -= 1;
        if (ComboLeft[size_t(i)] <= 0) return false;
        Battle_Message("Cls", text);
        text = Tr("れんぞくこうげき！！") + CrLf;
        Battle_Message("Print", text);
    }
}

}  // namespace

void Run_Turn() {
    for (;;) {
        TurnCount += 1;
        for (int i = 0; i < 2; ++i)
            if (play_part(i)) return;
        const StatusRecord& h = Chara[0];
        if (h.Sleep > 1 || h.Freeze > 1) continue;  // she cannot act next turn either
        break;
    }
    SleepBlackout = 0;
    Redraw_Battle();
    KnockOut = kNobodyOut;
    BattlePhase = kPhaseWaitCommand;
    MenuState = kMenuCommands;
    Command_Caption();
    Draw_Battle_Status();
}
