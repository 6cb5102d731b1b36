/*
 * Runs the window's load, resize and unload steps and sets up a new game. Game_Setting_Init seeds
 * the random numbers and then calls New_Game_Setting, which can also run alone and then goes on
 * with the current random sequence. Both need Form1 to exist, and their registration states that
 * as a condition.
 */
#include "shell/startup.h"

#include "dungeon/dungeon.h"
#include "gfx/pictures.h"
#include "platform/backend.h"
#include "platform/forms/events.h"
#include "platform/forms/msgbox.h"
#include "script/script.h"
#include "shell/form1.h"
#include "core/battle_menu.h"
#include "core/battle_phase.h"
#include "core/input_state.h"
#include "core/program_state.h"
#include "core/progress_record.h"
#include "core/status_record.h"
#include "core/random.h"
#include "core/registry.h"
#include "core/text_util.h"
#include "sound/sound.h"
#include "status/status_model.h"

void Form_Load() {
    // Form_Resize goes back to the size noted here.
    FormSize = {Form1->Width, Form1->Height};
    if (!CommandLine.empty()) platform::Msg_Box(CommandLine);
    Init_Dialog->Show();
    Now_Loading->Show();
    Timer5.Set_Enabled(true);
}

// A side that is 0 in FormSize falls back to the window's constant, so the form is not shrunk to
// nothing.
void Form_Resize() {
    // The window keeps its size: any change is undone at once.
    Form1->Resize(FormSize[0] ? FormSize[0] : kWindowWidth, FormSize[1] ? FormSize[1] : kWindowHeight);
    platform::Host().snap_window_size();
}

// Does not return: it ends by throwing Program_End, so the music, the timers and the ended flag
// have to be dealt with before that.
void Form_Unload() {
    Bgm_Command(BgmNo, kBgmStopAll);
    Bgm_Command(BgmNo, kBgmCloseAll);
    for (platform::Timer* t : {&Timer1, &Timer2, &Timer3, &Timer4, &Timer5, &Timer6}) t->Set_Enabled(false);
    platform::Set_Program_Ended(true);
    throw platform::Program_End{};
}

void Game_Setting_Init() {
    Randomize_From_Clock();
    CrLf = "\r\n";
    New_Game_Setting();
}

void New_Game_Setting() {
    Script_Store_Init();
    GameProgress.BgmOn = 1;
    GameProgress.SeOn = 1;
    Load_All_Pictures();
    Init_Sound();
    BgmNo = kMusicCastle;
    Bgm_Command(kMusicCastle, kBgmOpenAll);
    Hero_Defaults();
    // WorkStatus serves both records in turn; the heroine's has to be copied out before
    // Enemy_Defaults fills it again.
    Chara[0] = WorkStatus;
    Enemy_Defaults();
    Chara[1] = WorkStatus;
    GameProgressRecord& g = GameProgress;
    g.Steps = 0;
    g.Stage = 1;
    g.Floor = 1;
    g.PosX = 7;
    g.PosY = 3;
    g.ViewX = -10;
    g.ViewY = -10;
    g.TileSize = 40;
    g.ViewSpan = 6;
    // A draw of 0.5 gives 0.5 * 90 + 10 = 55.
    g.EncounterLeft = int32_t(Round_Even(Rnd() * 90 + 10));
    g.RegenSteps = 0;
    g.RegenEvery = 7;
    g.InputLock = 0;
    g.HPFuzzy = 1;
    WalkSpeed = 10;
    SkillCursor = 1;
    MenuState = kMenuCommands;
    BattlePhase = kPhaseSetUp;
    // Comes last, once the stage, the floor and the position are set.
    Load_Floor();
}

void Register_Startup_Names() {
    // An empty string means that the condition holds; otherwise the text gives the reason.
    VELDRAN_PROC(Game_Setting_Init).Requires([] { return Form1 ? "" : "there is no window"; });
    VELDRAN_PROC(New_Game_Setting).Requires([] { return Form1 ? "" : "there is no window"; });
    VELDRAN_PROC(Form_Resize);
    Register_Value("StartupDone", &StartupDone);
}
