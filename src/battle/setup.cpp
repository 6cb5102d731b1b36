// Entering a battle (music, enemy, transition) and opening it on the first battle tick.
#include "battle/battle.h"
#include "core/texts.h"
#include "battle/battle_util.h"
#include "dungeon/dungeon.h"
#include "platform/resources.h"
#include "core/window.h"
#include "core/battle_menu.h"
#include "core/battle_phase.h"
#include "core/input_state.h"
#include "core/program_state.h"
#include "core/progress_record.h"
#include "core/status_record.h"
#include "sound/sound.h"
#include "status/status_model.h"

void Enter_Battle(const std::string& kind) {
    ArrowKey = ArrowTapped = 0;
    KeyCode = 0;
    // Every kind picks from the floor's row; only a random encounter uses the number.
    int picked = Pick_Floor_Enemy(GameProgress.Floor);
    if (kind == "Nor") {
        Bgm_Command(BgmNo, kBgmStopAll);
        BgmNo = kMusicBattle;
        Setup_Enemy(picked);
        Transition_Normal();
        BossBattle = 0;
        Bgm_Command(kMusicBattle, kBgmSwitch);
    } else if (kind == "Bos") {
        BgmNo = kMusicGuardian;
        Setup_Enemy(BossEnemyNo);
        Bgm_Command(kMusicGuardian, kBgmSwitch);
        Transition_Boss();
        BossBattle = 1;
    } else if (kind == "LBos") {
        BgmNo = kMusicLastBattle;
        Setup_Enemy(BossEnemyNo);
        Bgm_Command(kMusicLastBattle, kBgmSwitch);
        Transition_Last_Boss();
        BossBattle = 1;
    } else if (kind == "Cha") {
        BgmNo = kMusicChallenge;
        Setup_Enemy(BossEnemyNo);
        Bgm_Command(kMusicChallenge, kBgmSwitch);
        Transition_Normal();
        BossBattle = 1;
    }
    Chara[1] = WorkStatus;
    // The map takes no key from here on, not only from the battle's first tick: a scene's
    // battle is entered from the map's own tick, and a step in between would start a random
    // battle in its place (whose win then went on with the scene).
    Timer3.Set_Enabled(false);
    Fie_Status->Hide();
    // The band is printed on waku itself; the message line there would cover it.
    Bun->Hide();
    waku->Show();
    mess->Show();
    Timer1.Set_Enabled(true);
    Form1->Cls();
    waku->Cls();
}

void Open_Battle() {
    Timer3.Set_Enabled(false);
    BattleLog.clear();
    platform::Surface background;
    if (platform::Resource_Bitmap(kBattleBackgroundBase + GameProgress.Stage, background))
        Form1->Set_Picture(background);
    Redraw_Battle(0);
    Form1->AutoRedraw = true;
    std::string text = Fmt(Tr("{enemy}があらわれた！"), {{"enemy", Name_Of(1)}}) + CrLf + Tr("どうする？");
    MenuState = kMenuCommands;
    Command_Caption();
    mess->Caption = mess->Caption + text + CrLf;
    KnockOut = kNobodyOut;
    Check_Limits();
    Draw_Battle_Status();
    waku->Enabled = true;
    Focus_Battle_Menu();  // the keys answer "どうする？" at once
    TurnCount = 0;
}
