// The sound module's state and procedures for the scenario runner.
#include <algorithm>

#include "platform/media/media.h"
#include "core/registry.h"
#include "sound/sound.h"

namespace {

// Publishes the music and effect state to the scenario runner under fixed names. BgmNo and the
// effect counters are bound to the sound module's own variables, while the other Sound values are
// worked out from the platform's media state and log. Nothing here changes what plays, except
// through the registered procedures and Beep.
constexpr size_t kLogLines = 20;  // Sound.Log: the last commands, one a line

// The piece number is read back from the device alias, so "bgm7" gives 7. An empty alias, a bare
// "bgm" or a non-digit after it gives -1, and std::stoll sees digits alone.
int64_t playing_piece() {
    std::string alias = platform::Media_Playing();
    if (alias.rfind("bgm", 0) != 0 || alias.size() == 3) return -1;
    for (size_t i = 3; i < alias.size(); ++i)
        if (alias[i] < '0' || alias[i] > '9') return -1;
    return std::stoll(alias.substr(3));
}

std::string last_commands() {
    const auto& all = platform::Media_Log().commands;
    std::string text;
    // Subtracting the smaller of the two sizes keeps the unsigned start from wrapping: 7 commands
    // start at 0, 50 start at 30.
    for (size_t i = all.size() - std::min(all.size(), kLogLines); i < all.size(); ++i) text += all[i] + "\n";
    return text;
}

}  // namespace

void Register_Sound_Names() {
    Register_Value("BgmNo", &BgmNo);
    Register_Value("Sound.SeCount", &SeCount);
    Register_Value("Sound.LastSe", &LastSe);
    Register_Array("BgmFile(#)", &BgmFile, Access::ReadOnly);
    Register_Computed("Sound.Playing", [] { return StateValue(playing_piece()); });
    Register_Computed("Sound.Position", [] { return StateValue(int64_t(platform::Media_Position())); });
    Register_Computed("Sound.Devices", [] { return StateValue(int64_t(platform::Media_Open_Devices())); });
    Register_Computed("Sound.Log", [] { return StateValue(last_commands()); });
    Register_Computed("Sound.Commands", [] { return StateValue(int64_t(platform::Media_Log().commands_sent)); });
    Register_Computed("Sound.EffectsPlayed", [] { return StateValue(int64_t(platform::Media_Log().effects_played)); });
    Register_Computed("Sound.EffectsCut", [] { return StateValue(int64_t(platform::Media_Log().effects_cut)); });
    Register_Computed("Sound.Beeps", [] { return StateValue(int64_t(platform::Media_Log().beeps)); });

    VELDRAN_PROC(Init_Sound);
    VELDRAN_PROC(Bgm_Command);
    VELDRAN_PROC(Play_Se);
    Register_Function("Beep", platform::Beep);
}
