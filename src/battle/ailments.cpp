// Burn, freeze and sleep: their countdown at the start of the victim's part of the turn,
// the burn damage and the actions they block; and the escape command.
#include "battle/battle.h"
#include "core/texts.h"
#include "core/battle_menu.h"
#include "core/battle_phase.h"
#include "core/program_state.h"
#include "core/status_record.h"
#include "battle/battle_util.h"
#include "sound/sound.h"

namespace {

// Lowers one counter; at exactly 1 the recovery line is printed first.
void count_down(int32_t& counter, const std::string& recovered, std::string& text, bool wakes_heroine) {
    if (counter == 1) {
        if (wakes_heroine) SleepBlackout = 0;
        text += recovered + CrLf;
        Battle_Message("Print", text);
    }
    counter -= 1;
    if (counter < 0) counter = 0;
}

}  // namespace

void Ailment_Countdown(int i, std::string& text) {
    Bgm_Command(BgmNo, kBgmKeepLooping);
    StatusRecord& me = Chara[size_t(i & 1)];
    const std::string name = Name_Of(i);
    count_down(me.Sleep, Fmt(Tr("{name}は眠りから目覚めた！"), {{"name", name}}), text, i == 0);
    count_down(me.Freeze, Fmt(Tr("{name}は氷が完全に溶けたようだ！"), {{"name", name}}), text, false);
    count_down(me.Burn, Fmt(Tr("{name}はやけどが治った！"), {{"name", name}}), text, false);
}

int Ailment_Tick(int i, std::string& text) {
    int r = 0;
    Ailment_Countdown(i, text);
    StatusRecord& me = Chara[size_t(i & 1)];
    if (me.Burn > 0) {
        text += Tr("やけどによるダメージ！！") + CrLf;
        Battle_Message("Print", text);
        int32_t b = me.HP / 15;  // a fifteenth of what is left: never a knock-out
        Show_HP_Bar(me.HP, me.MaxHP, b);
        Show_Damage_Number(b);
        me.HP -= b;
        r = 2;
    }
    if (me.Freeze > 0) {
        text += Tr("こおりついているため、動けない") + CrLf;
        Battle_Message("Print", text);
        r = 1;
    }
    if (me.Sleep > 0) {
        text += Tr("ねむっているため、うごけない") + CrLf;
        Battle_Message("Print", text);
        r = 1;
    }
    Check_Limits();
    return r;
}

void Escape_Action(int i, std::string& text) {
    Battle_Message("Cls", text);
    text = Fmt(Tr("{name}は逃げ出した！！"), {{"name", Name_Of(i)}}) + CrLf;
    Battle_Message("Print", text);
    bool caught = 11 * Rnd() < 4 || BossBattle == 1;
    if (caught) {
        text = Tr("……しかし、追いつかれてしまった！！") + CrLf;
        Battle_Message("Print", text);
        if (Rnd_Whole(3) == 0) {
            text += Tr("しかもあいては気が立っている！") + CrLf;
            Chara[1].OfeBonus += 10;
            Battle_Message("HPrint", text);
        }
        return;  // the turn goes on with the enemy's action
    }
    text = Tr("とうそうせいこう！！") + CrLf;
    Battle_Message("Print", text);
    MenuState = kMenuBattleOver;
    BattlePhase = kPhaseOver;
    Command_Caption();
}
