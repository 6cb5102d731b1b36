// The sound module's state and procedures for the scenario runner.
#include <algorithm>

#include "platform/media/media.h"
#include "core/registry.h"
#include "sound/sound.h"

namespace {

constexpr size_t kLogLines = 20;  // Sound.Log: the last commands, one a line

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
    for (size_t i = all.size() - std::min(all.size(), kLogLines); i < all.size(); ++i) text += all[i] + "\n";
    return text;
}

StateEntry read_only(std::function<StateValue()> get) {
    return StateEntry{[get](const Indexes&) { return get(); }, nullptr};
}

void register_sound() {
    Register_Int("BgmNo", &BgmNo);
    Register_Int("Sound.SeCount", &SeCount);
    Register_Int("Sound.LastSe", &LastSe);
    Register_State("BgmFile(#)", StateEntry{[](const Indexes& i) { return StateValue(BgmFile.at(size_t(i.at(0)))); }, nullptr});
    Register_State("Sound.Playing", read_only([] { return StateValue(playing_piece()); }));
    Register_State("Sound.Position", read_only([] { return StateValue(int64_t(platform::Media_Position())); }));
    Register_State("Sound.Devices", read_only([] { return StateValue(int64_t(platform::Media_Open_Devices())); }));
    Register_State("Sound.Log", read_only([] { return StateValue(last_commands()); }));
    Register_State("Sound.Commands", read_only([] { return StateValue(int64_t(platform::Media_Log().commands_sent)); }));
    Register_State("Sound.EffectsPlayed", read_only([] { return StateValue(int64_t(platform::Media_Log().effects_played)); }));
    Register_State("Sound.EffectsCut", read_only([] { return StateValue(int64_t(platform::Media_Log().effects_cut)); }));
    Register_State("Sound.Beeps", read_only([] { return StateValue(int64_t(platform::Media_Log().beeps)); }));

    Register_Proc("Init_Sound", [](const ProcArgs&) { Init_Sound(); return StateValue(int64_t(0)); });
    Register_Proc("Bgm_Command", [](const ProcArgs& a) {
        Bgm_Command(int(Arg_Int(a, 0)), int(Arg_Int(a, 1)));
        return StateValue(int64_t(0));
    });
    Register_Proc("Play_Se", [](const ProcArgs& a) { Play_Se(int(Arg_Int(a, 0))); return StateValue(int64_t(0)); });
    Register_Proc("Beep", [](const ProcArgs&) { platform::Beep(); return StateValue(int64_t(0)); });
}

}  // namespace

void Register_Sound_Names() { register_sound(); }
