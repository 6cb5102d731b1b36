// Between the panel's controls and the settings of the shared state.
#include <exception>

#include "options/options.h"
#include "core/texts.h"
#include "core/input_state.h"
#include "core/program_state.h"
#include "core/progress_record.h"
#include "core/status_record.h"
#include "core/registry.h"
#include "platform/cp932.h"
#include "platform/forms/msgbox.h"
#include "sound/sound.h"

namespace {

const char* const kNamelessHeroine = Tr_Noop("あんのうん");  // the name an empty box gives her

int ticked(const platform::Control* box) { return box->Value != 0 ? 1 : 0; }

void apply_steps() {
    for (size_t i = 0; i < MsdSpd.size(); ++i)
        if (MsdSpd[i]->Value != 0) WalkSpeed = kWalkSpeeds[i];
    if (ticked(Opt_BGM)) {
        GameProgress.BgmOn = 1;
        Bgm_Command(BgmNo, kBgmPlay);  // plays the current piece if it is stopped
    } else {
        Bgm_Command(kMusicLastBattle, kBgmStopAll);  // stopping ignores the piece
        GameProgress.BgmOn = 0;
    }
    GameProgress.SeOn = ticked(Opt_SE);
    if (Opt_Name->Text.empty()) Opt_Name->Text = Tr(kNamelessHeroine);
    // The name as the save keeps it (code page 932), so the name seen is the name saved.
    Opt_Name->Text = platform::From_Sjis(platform::To_Sjis(Opt_Name->Text));
    Chara[0].Name = Opt_Name->Text;
    GameProgress.HPFuzzy = ticked(HPHard);
}

}  // namespace

void Options_Show() {
    for (size_t i = 0; i < MsdSpd.size(); ++i) MsdSpd[i]->Value = WalkSpeed == kWalkSpeeds[i] ? 1 : 0;
    Opt_BGM->Value = GameProgress.BgmOn == 1 ? 1 : 0;
    Opt_SE->Value = GameProgress.SeOn == 1 ? 1 : 0;
    Opt_Name->Text = Chara[0].Name;
    HPHard->Value = GameProgress.HPFuzzy != 0 ? 1 : 0;
    Opt_Name->Set_Focus();
}

bool Options_Name_Keepable() {
    std::string lacking = platform::Sjis_Lacks(Opt_Name->Text);
    if (lacking.empty()) return true;
    platform::Msg_Box(Fmt(Tr("「{characters}」はセーブデータに残せない文字です。"), {{"characters", lacking}}) + CrLf +
                          Tr("名前を入れなおしてください。"),
                      platform::MsgButtons::Ok);
    Opt_Name->Set_Focus();
    return false;
}

void Options_Apply() {
    // A failing step (a music device, say) ends the applying there, silently.
    try {
        apply_steps();
    } catch (const std::exception&) {
    }
}

void Register_Options_Names() {
    VELDRAN_PROC(Options_Open);
    VELDRAN_PROC(Options_Close);
    VELDRAN_PROC(Options_Show);
    VELDRAN_PROC(Options_Apply);
}
