// Leaving the battle after "つづき": the records repaired, the map music, the exit
// animation, a new count-down to the next encounter, and the scene or the map again.
#include "battle/battle.h"
#include "battle/battle_util.h"
#include "dungeon/dungeon.h"
#include "core/hand_over.h"
#include "core/window.h"
#include "core/wait.h"
#include "core/battle_menu.h"
#include "core/battle_phase.h"
#include "core/progress_record.h"
#include "core/status_record.h"
#include "sound/sound.h"
#include "status/status_model.h"

void Battle_Exit_Animation() {
    int waku_top = waku->Top, mess_top = mess->Top;
    for (int k = 0; k <= 100; k += 10) {  // both panels slide down
        waku->Top = waku_top + k;
        mess->Top = mess_top + int(Round_Even(2.5 * k));
        if (k < 100) Wait(50);
    }
    waku->Hide();
    mess->Hide();
    waku->Top = waku_top;
    mess->Top = mess_top;
    int W = Window_Width(), H = Window_Height();
    for (int k = 0; k <= 250; k += 10) {  // a black square grows from the centre
        Fill_Rect(W / 2 - k, H / 2 - k, W / 2 + k, H / 2 + k, 0x000000);
        if (k < 250) Wait(30);
    }
    for (int level = 0; level <= 250; level += 10) {  // and brightens
        Fill_Window(platform::Rgb(level, level, level));
        if (level < 250) Wait(10);
    }
    int left = Fie_Status->Left, width = Fie_Status->Width;  // the field status slides in
    Fie_Status->Left = 2 * left;
    Fie_Status->Show();
    for (int d = width; d > 0; d -= 20) {
        Fie_Status->Left = left + d;
        Wait(10);
    }
    Fie_Status->Left = left;
    Timer1.Set_Enabled(false);
    waku->Cls();
}

void Leave_Battle() {
    Battle_Cleanup();
    waku->Enabled = false;
    Timer1.Set_Enabled(false);
    BgmNo = kMusicCastle;
    BattlePhase = kPhaseSetUp;
    Bgm_Command(kMusicCastle, kBgmSwitch);
    Enemy_Defaults();
    Chara[1] = WorkStatus;
    for (StatusRecord& r : Chara) r.Burn = r.Freeze = r.Sleep = 0;
    SleepBlackout = 0;
    Battle_Exit_Animation();
    mess->Caption = "";
    Form1->Clear_Picture();
    Form1->Cls();
    Form1->AutoRedraw = true;
    GameProgress.EncounterLeft = int32_t(Round_Even(90 * Rnd() + 25));
    SkillCursor = 1;
    if (GameProgress.SceneActive == 1) Hand_Back_To_Scene();  // a won scripted battle hands the scene back
    // A scene that went on into its next battle keeps the map waiting for that one.
    if (!Timer1.Enabled()) Timer3.Set_Enabled(true);
    // The map and its status only: the regeneration of After_Step belongs to her next step
    // (after a defeat she stays at 1 HP).
    Draw_View();
    Draw_Field_Status();
}
