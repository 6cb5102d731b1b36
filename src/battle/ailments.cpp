// Burn, freeze and sleep: their countdown at the start of the victim's part of the turn,
// the burn damage and the actions they block; and the escape command.
#include "battle/battle.h"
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
    count_down(me.Sleep, me.Name + "は眠りから目覚めた！", text, i == 0);
    count_down(me.Freeze, me.Name + "は氷が完全に溶けたようだ！", text, false);
    count_down(me.Burn, me.Name + "はやけどが治った！", text, false);
}

int Ailment_Tick(int i, std::string& text) {
    int r = 0;
    Ailment_Countdown(i, text);
    StatusRecord& me = Chara[size_t(i & 1)];
    if (me.Burn > 0) {
        text += "やけどによるダメージ！！" + CrLf;
        Battle_Message("Print", text);
        int32_t b = me.HP / 15;  // a fifteenth of what is left: never a knock-out
        Show_HP_Bar(me.HP, me.MaxHP, b);
        Show_Damage_Number(b);
        me.HP -= b;
        r = 2;
    }
    if (me.Freeze > 0) {
        text += "こおりついているため、動けない" + CrLf;
        Battle_Message("Print", text);
        r = 1;
    }
    if (me.Sleep > 0) {
        text += "ねむっているため、うごけない" + CrLf;
        Battle_Message("Print", text);
        r = 1;
    }
    Check_Limits();
    return r;
}

void Escape_Action(int i, std::string& text) {
    Battle_Message("Cls", text);
    text = Name_Of(i) + "は逃げ出した！！" + CrLf;
    Battle_Message("Print", text);
    bool caught = 11 * Rnd() < 4 || BossBattle == 1;
    if (caught) {
        text = "……しかし、追いつかれてしまった！！" + CrLf;
        Battle_Message("Print", text);
        if (Rnd_Whole(3) == 0) {
            text += "しかもあいては気が立っている！" + CrLf;
            Chara[1].OfeBonus += 10;
            Battle_Message("HPrint", text);
        }
        return;  // the turn goes on with the enemy's action
    }
    text = "とうそうせいこう！！" + CrLf;
    Battle_Message("Print", text);
    MenuState = kMenuBattleOver;
    BattlePhase = kPhaseOver;
    Command_Caption();
}
