#include "shell/host_settings_names.h"

#include "core/registry.h"
#include "platform/backend.h"
#include "platform/media/media.h"
#include "platform/settings/host_settings.h"
#include "platform/settings/settings_screen.h"
#include "platform/settings/settings_state.h"

namespace {

using platform::Action;

StateEntry read_only(std::function<StateValue()> get) {
    return {[get](const Indexes&) { return get(); }, nullptr};
}

StateValue number(int64_t n) { return StateValue(n); }

const platform::SettingsScreenState& screen() { return platform::Settings_Screen(); }
const platform::HostSettings& in_force() { return platform::Settings(); }

}  // namespace

void Register_Host_Settings_Names() {
    Register_State("Settings.Open", read_only([] { return number(screen().open ? 1 : 0); }));
    Register_State("Settings.Page", read_only([] { return number(int(screen().page)); }));
    Register_State("Settings.Row", read_only([] { return number(screen().row); }));
    Register_State("Settings.Column", read_only([] { return number(screen().column); }));
    Register_State("Settings.Capturing", read_only([] { return number(int(screen().capture)); }));
    Register_State("Settings.Message", read_only([] { return StateValue(screen().message); }));
    Register_State("Settings.Scale", read_only([] { return number(in_force().scale); }));
    Register_State("Settings.Fullscreen", read_only([] { return number(in_force().fullscreen ? 1 : 0); }));
    Register_State("Settings.MusicVolume", read_only([] { return number(in_force().music_volume); }));
    Register_State("Settings.EffectsVolume", read_only([] { return number(in_force().effects_volume); }));
    for (int i = 0; i < platform::kActionCount; ++i) {
        Action a = platform::Action_At(i);
        std::string name = platform::Action_Info(a).name;
        Register_State("Settings.Key." + name, read_only([a] { return StateValue(platform::Key_Name(in_force().key(a))); }));
        Register_State("Settings.Pad." + name, read_only([a] { return StateValue(platform::Button_Name(in_force().button(a))); }));
    }
    Register_State("Host.Scale", read_only([] { return number(platform::Host().window_scale()); }));
    Register_State("Host.Fullscreen", read_only([] { return number(platform::Host().window_fullscreen() ? 1 : 0); }));
    Register_State("Sound.MusicVolume", read_only([] { return number(platform::Music_Volume()); }));
    Register_State("Sound.EffectsVolume", read_only([] { return number(platform::Effects_Volume()); }));
}

void Reset_Host_Settings() {
    platform::Reset_Settings_Screen();
    platform::HostSettings defaults = platform::Default_Settings();
    platform::Use_Settings(defaults, defaults, "", "");
    platform::Set_Volumes(defaults.music_volume, defaults.effects_volume);
}
