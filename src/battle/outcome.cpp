// Victory with its experience, money and level-ups, and defeat with its loss of money.
#include <cmath>

#include "battle/battle.h"
#include "battle/battle_util.h"
#include "core/window.h"
#include "sound/sound.h"
#include "status/status_model.h"

namespace {

constexpr int64_t kCap = 999999999;  // Exp and Money never pass this

void battle_over() {
    MenuState = kMenuBattleOver;
    BattlePhase = kPhaseOver;
    Command_Caption();
}

}  // namespace

void Victory(std::string& text) {
    const StatusRecord& enemy = Chara[1];
    Bgm_Command(kMusicVictory, kBgmSwitch);
    Battle_Message("Cls", text);
    text = enemy.Name + "をやっつけた！！" + CrLf;
    Battle_Message("Print", text);
    text += "けいけんち" + Signed_Text(enemy.Exp) + "ポイント獲得" + CrLf;
    Battle_Message("Print", text);
    Give_Rewards(text, 0);
    Battle_Message("HPrint", text);
    text += "おかね" + Signed_Text(Chara[1].Money) + "えん 獲得" + CrLf;
    Battle_Message("Print", text);
    battle_over();
}

void Give_Rewards(std::string& text, int winner) {
    StatusRecord& w = Chara[size_t(winner & 1)];
    StatusRecord& l = Chara[size_t(1 - (winner & 1))];
    if (int64_t(l.Exp) + w.Exp > kCap) l.Exp = int32_t(kCap - w.Exp);
    w.Exp += l.Exp;
    w.NextExp -= l.Exp;
    l.Exp = 0;
    if (w.NextExp <= 0 && w.Level < kTopLevel) Level_Up(text);
    if (w.Level >= kTopLevel) {
        w.Level = kTopLevel;
        w.NextExp = 0;
    }
    if (int64_t(l.Money) + w.Money > kCap) l.Money = int32_t(kCap - w.Money);
    w.Money += l.Money;
    int no = Chara[1].No;
    if (no >= 0 && no < 1000) GameProgress.DefeatedFlags[size_t(no)] = -1;
}

void Level_Up(std::string& text) {
    StatusRecord& h = Chara[0];
    int32_t old_level = h.Level;
    Message_Pause(15);
    Level_Up_Growth();
    mess->Caption = "";
    text += h.Name + "はレベル" + Plain_Text(old_level) + " + " + Plain_Text(GrowthLevels) + "になった！" + CrLf;
    text += "HP + " + Plain_Text(GrowthHP) + "  WP + " + Plain_Text(GrowthWP) + " OFE + " + Plain_Text(GrowthOfe) +
            "  DEF + " + Plain_Text(GrowthDef) + CrLf;
    if (!LearnedSkills.empty()) text += LearnedSkills + "履修！ " + CrLf;
    Play_Se(4);
}

void Defeat(std::string& text) {
    StatusRecord& h = Chara[0];
    SleepBlackout = 0;
    GameProgress.SceneActive = 0;  // a scene that led into this battle is dropped
    Battle_Message("Cls", text);
    text = h.Name + "は　力尽きた……" + CrLf;
    Bgm_Command(kMusicDefeat, kBgmSwitch);
    Play_Se(0);
    Battle_Message("HPrint", text);
    int32_t stolen = h.Money / 2;
    text += "おかね" + Signed_Text(stolen) + "えんを盗られた……" + CrLf;
    Battle_Message("Print", text);
    h.Money -= stolen;
    battle_over();
}
