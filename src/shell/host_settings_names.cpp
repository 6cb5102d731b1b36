/*
 * Makes the host's settings readable by name for the scenario runner and puts them back to their
 * start values. Each computed name asks the platform anew when it is read, so scripts see the
 * current state and not the one at registration. The Settings names tell what the settings hold,
 * the Host and Sound names what the window and the mixer report, which lets a script compare the
 * two. The names for keys and buttons are built from the platform's actions, so those must be
 * installed before registration.
 */
#include "shell/host_settings_names.h"

#include <stdexcept>

#include "core/registry.h"
#include "platform/backend.h"
#include "platform/language.h"
#include "platform/media/media.h"
#include "platform/settings/host_settings.h"
#include "platform/settings/settings_screen.h"
#include "platform/settings/settings_state.h"

namespace {

using platform::Action;

StateValue number(int64_t n) { return StateValue(n); }

platform::SettingsScreenState screen() { return platform::Settings_Screen(); }
const platform::HostSettings& in_force() { return platform::Settings(); }

}  // namespace

void Register_Host_Settings_Names() {
    Register_Computed("Settings.Open", [] { return number(screen().open ? 1 : 0); });
    Register_Computed("Settings.Page", [] { return number(int(screen().page)); });
    Register_Computed("Settings.Row", [] { return number(screen().row); });
    Register_Computed("Settings.Column", [] { return number(screen().column); });
    Register_Computed("Settings.Capturing", [] { return number(int(screen().capture)); });
    Register_Computed("Settings.Message", [] { return StateValue(screen().message); });
    Register_Computed("Settings.Hint", [] { return StateValue(screen().hint); });
    Register_Computed("Settings.Scale", [] { return number(in_force().scale); });
    Register_Computed("Settings.Fullscreen", [] { return number(in_force().fullscreen ? 1 : 0); });
    Register_Computed("Settings.MusicVolume", [] { return number(in_force().music_volume); });
    Register_Computed("Settings.EffectsVolume", [] { return number(in_force().effects_volume); });
    // Each action gets two names, one for its key and one for its controller button, both ending
    // in the action's own name.
    for (int i = 0; i < platform::Action_Count(); ++i) {
        Action a = platform::Action_At(i);
        std::string name = platform::Action_Info(a).name;
        // `a` is captured by value because the lambda outlives this turn of the loop; the key
        // itself is looked up at each read, so a new assignment shows.
        Register_Computed("Settings.Key." + name, [a] { return StateValue(platform::Key_Name(in_force().key(a))); });
        Register_Computed("Settings.Pad." + name,
                          [a] { return StateValue(platform::Button_Name(in_force().button(a))); });
    }
    Register_Computed("Settings.Language", [] { return StateValue(platform::Current_Language()); });
    // Set_Language(code): the game speaks another language from now on, as the settings' row does.
    Register_Proc("Set_Language", 1, 1, [](const ProcArgs& a) {
        std::string error;
        // A refused language leaves the procedure as an exception that carries the platform's
        // message.
        if (!platform::Set_Language(a[0], error)) throw std::runtime_error(error);
        return StateValue(int64_t(0));
    });
    Register_Computed("Host.Scale", [] { return number(platform::Host().window_scale()); });
    Register_Computed("Host.Fullscreen", [] { return number(platform::Host().window_fullscreen() ? 1 : 0); });
    Register_Computed("Sound.MusicVolume", [] { return number(platform::Music_Volume()); });
    Register_Computed("Sound.EffectsVolume", [] { return number(platform::Effects_Volume()); });
}

void Reset_Host_Settings() {
    platform::Reset_Settings_Screen();
    std::string ignored;  // Japanese needs no catalogue
    // Switches only when another language is in force.
    if (!platform::Is_Japanese()) platform::Set_Language(platform::kJapanese, ignored);
    platform::HostSettings defaults = platform::Default_Settings();
    platform::Use_Settings(defaults, defaults, "", "");
    // The mixer is given its volumes separately, so that the Sound names agree with the default
    // settings after a reset.
    platform::Set_Volumes(defaults.music_volume, defaults.effects_volume);
}
