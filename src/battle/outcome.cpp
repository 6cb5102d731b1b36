// Victory with its experience, money and level-ups, and defeat with its loss of money.
#include <cmath>

#include "battle/battle.h"
#include "core/texts.h"
#include "battle/battle_util.h"
#include "core/window.h"
#include "core/battle_menu.h"
#include "core/battle_phase.h"
#include "core/program_state.h"
#include "core/progress_record.h"
#include "core/status_record.h"
#include "sound/sound.h"
#include "status/status_model.h"

namespace {

constexpr int64_t kCap = 999999999;  // Exp and Money never pass this

// MenuState is set first because Command_Caption chooses the captions and the focus by it. A click
// on the first button then moves the phase to kPhaseLeave.
void battle_over() {
    MenuState = kMenuBattleOver;
    BattlePhase = kPhaseOver;
    Command_Caption();
}

}  // namespace

// Battle_Message empties `text` after printing, so each += below starts a fresh message.
void Victory(std::string& text) {
    const StatusRecord& enemy = Chara[1];
    Bgm_Command(kMusicVictory, kBgmSwitch);
    BattlePaging = 1;  // a level-up with skills says more than the window holds
    Battle_Message("Cls", text);
    text = Fmt(Tr("{enemy}をやっつけた！！"), {{"enemy", Name_Of(1)}}) + CrLf;
    Battle_Message("Print", text);
    // Must come before Give_Rewards, which sets the enemy's Exp to 0.
    text += Fmt(Tr("けいけんち{exp}ポイント獲得"), {{"exp", Signed_Text(enemy.Exp)}}) + CrLf;
    Battle_Message("Print", text);
    Give_Rewards(text, 0);
    // Without a level-up `text` is empty here, and only the pause remains.
    Battle_Message("HPrint", text);
    // Read after Give_Rewards, so the line shows the amount really gained once the cap has cut it.
    text += Fmt(Tr("おかね{money}えん 獲得"), {{"money", Signed_Text(Chara[1].Money)}}) + CrLf;
    Battle_Message("Print", text);
    BattlePaging = 0;
    battle_over();
}

// Moves the loser's Exp and Money to the winner, first cutting the loser's amount to what fits
// under kCap: with 999999990 held and 50 to gain, only 9 are added.
void Give_Rewards(std::string& text, int winner) {
    StatusRecord& w = Chara[size_t(winner & 1)];
    StatusRecord& l = Chara[size_t(1 - (winner & 1))];
    if (int64_t(l.Exp) + w.Exp > kCap) l.Exp = int32_t(kCap - w.Exp);
    w.Exp += l.Exp;
    // NextExp counts down to the next level; zero or less triggers Level_Up.
    w.NextExp -= l.Exp;
    l.Exp = 0;
    if (w.NextExp <= 0 && w.Level < kTopLevel) Level_Up(text);
    if (w.Level >= kTopLevel) {
        w.Level = kTopLevel;
        w.NextExp = 0;
    }
    if (int64_t(l.Money) + w.Money > kCap) l.Money = int32_t(kCap - w.Money);
    // Unlike Exp, the loser's Money is not cleared, since Victory still prints it.
    w.Money += l.Money;
    int no = Chara[1].No;
    // -1 is the value Enemy_Known looks for; the range check keeps the index inside the flags.
    if (no >= 0 && no < 1000) GameProgress.DefeatedFlags[size_t(no)] = -1;
}

// Only appends its lines to `text`; printing them is left to the caller.
void Level_Up(std::string& text) {
    StatusRecord& h = Chara[0];
    int32_t old_level = h.Level;
    Message_Pause(15);
    Battle_Page_Break();  // the victory's first lines stay until they were read
    Level_Up_Growth();
    text += Fmt(Tr("{name}はレベル{level} + {gained}になった！"),
                {{"name", h.Name}, {"level", Plain_Text(old_level)}, {"gained", Plain_Text(GrowthLevels)}}) +
            CrLf;
    text += Fmt(Tr("HP + {hp}  WP + {wp} OFE + {ofe}  DEF + {def}"), {{"hp", Plain_Text(GrowthHP)},
                                                                      {"wp", Plain_Text(GrowthWP)},
                                                                      {"ofe", Plain_Text(GrowthOfe)},
                                                                      {"def", Plain_Text(GrowthDef)}}) +
            CrLf;
    if (!LearnedSkills.empty())
        text += Fmt(Tr("{skills}履修！"), {{"skills", Skill_Names(LearnedSkills)}}) + " " + CrLf;
    Play_Se(4);
}

void Defeat(std::string& text) {
    StatusRecord& h = Chara[0];
    // While this is set, Battle_Message turns every command into "Sleep" and drops the text, so
    // the defeat lines would be lost.
    SleepBlackout = 0;
    GameProgress.SceneActive = 0;  // a scene that led into this battle is dropped
    Battle_Message("Cls", text);
    text = Fmt(Tr("{name}は　力尽きた……"), {{"name", h.Name}}) + CrLf;
    Bgm_Command(kMusicDefeat, kBgmSwitch);
    Play_Se(0);
    Battle_Message("HPrint", text);
    // Whole-number half, rounded down: 101 loses 50 and keeps 51, and 1 loses nothing.
    int32_t stolen = h.Money / 2;
    text += Fmt(Tr("おかね{money}えんを盗られた……"), {{"money", Signed_Text(stolen)}}) + CrLf;
    Battle_Message("Print", text);
    h.Money -= stolen;
    battle_over();
}
