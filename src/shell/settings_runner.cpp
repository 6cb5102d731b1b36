// The host's settings for the scenario runner: the settings in force, the settings screen's
// state, what the window and the mixer were given; and their reset between tests.
#include "platform/backend.h"
#include "platform/host_settings.h"
#include "platform/media.h"
#include "platform/settings_screen.h"
#include "platform/settings_state.h"
#include "shell/registry.h"
#include "shell/reset.h"

namespace {

using platform::Action;

// Wraps a getter that takes no arguments as a state entry: the indexes a script passes are
// ignored, and the entry's second member stays null.
StateEntry read_only(std::function<StateValue()> get) {
    return {[get](const Indexes&) { return get(); }, nullptr};
}

StateValue number(int64_t n) { return StateValue(n); }

void Register_Settings() {
    // A reference to the function itself, not to a result: each `st()` below asks for the screen's
    // state at the moment of the read.
    const auto& st = platform::Settings_Screen;
    // Flags are handed out as 1 or 0 and the page and capture states as plain integers, so a
    // script compares numbers throughout.
    Register_State("Settings.Open", read_only([st] { return number(st().open ? 1 : 0); }));
    Register_State("Settings.Page", read_only([st] { return number(int(st().page)); }));
    Register_State("Settings.Row", read_only([st] { return number(st().row); }));
    Register_State("Settings.Column", read_only([st] { return number(st().column); }));
    Register_State("Settings.Capturing", read_only([st] { return number(int(st().capture)); }));
    Register_State("Settings.Message", read_only([st] { return StateValue(st().message); }));
    Register_State("Settings.Scale", read_only([] { return number(platform::Settings().scale); }));
    Register_State("Settings.Fullscreen", read_only([] { return number(platform::Settings().fullscreen ? 1 : 0); }));
    Register_State("Settings.MusicVolume", read_only([] { return number(platform::Settings().music_volume); }));
    Register_State("Settings.EffectsVolume", read_only([] { return number(platform::Settings().effects_volume); }));
    for (int i = 0; i < platform::kActionCount; ++i) {
        Action a = platform::Action_At(i);
        std::string name = platform::Action_Info(a).name;
        // The action is captured by value and its key looked up at each read, so the name follows
        // a changed assignment.
        Register_State("Settings.Key." + name, read_only([a] { return StateValue(platform::Key_Name(platform::Settings().key(a))); }));
        Register_State("Settings.Pad." + name, read_only([a] { return StateValue(platform::Button_Name(platform::Settings().button(a))); }));
    }
    // From here on the window and the mixer are asked instead of the settings, so a script can see
    // whether a setting has reached them.
    Register_State("Host.Scale", read_only([] { return number(platform::Host().window_scale()); }));
    Register_State("Host.Fullscreen", read_only([] { return number(platform::Host().window_fullscreen() ? 1 : 0); }));
    Register_State("Sound.MusicVolume", read_only([] { return number(platform::Music_Volume()); }));
    Register_State("Sound.EffectsVolume", read_only([] { return number(platform::Effects_Volume()); }));
}

void Reset_Settings() {
    platform::Reset_Settings_Screen();
    // One copy of the defaults feeds both the settings and the mixer, so the two start out with
    // equal volumes.
    platform::HostSettings defaults = platform::Default_Settings();
    platform::Use_Settings(defaults, defaults, "", "");
    platform::Set_Volumes(defaults.music_volume, defaults.effects_volume);
}

}  // namespace

// Both functions live in the unnamed namespace and cannot be called by name from elsewhere; these
// two lines are what hands them to the registry and the reset.
VELDRAN_REGISTER(Register_Settings);
VELDRAN_RESET(Reset_Settings);
