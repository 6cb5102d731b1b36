#include "platform/settings/settings_state.h"

#include <cstdio>

#include "platform/backend.h"
#include "platform/forms/pad.h"
#include "platform/media/media.h"
#include "platform/settings/key_bindings.h"
#include "platform/settings/settings_file.h"

namespace platform {

namespace {

HostSettings g_in_force = Default_Settings();  // what plays now
HostSettings g_file = Default_Settings();      // what the file says, with the player's changes
std::string g_path;                            // the file; "" for none
std::string g_text;                            // its text as last read or written
HostSettings g_read = Default_Settings();      // what that text says
std::string g_not_writable;                    // why the file is not written; "" when it is
uint64_t g_changes = 0;                        // changes of the settings in force so far

template <class T> void keep_if_changed(T& file, const T& was, const T& now) {
    if (now != was) file = now;
}

// The controller mapping every pad plays by takes the buttons' actions (and keeps its own keys
// while the program has given no actions).
void bind_pads(const HostSettings& s) {
    if (Action_Count() == 0) return Reset_Pad_Bindings();
    for (PadId b = 0; b < kPadButtonCount; ++b) Bind_Pad(PadButton(b), Bound_Button_Code(s, b));
}

}  // namespace

void Use_Settings(const HostSettings& in_force, const HostSettings& from_file, const std::string& path,
                  const std::string& file_text, const std::string& not_writable) {
    g_in_force = in_force;
    g_file = from_file;
    g_read = from_file;
    g_path = path;
    g_text = file_text;
    g_not_writable = not_writable;
    bind_pads(in_force);
}

const HostSettings& Settings() { return g_in_force; }
const std::string& Settings_Path() { return g_path; }

void Change_Settings(const HostSettings& changed) {
    const HostSettings was = g_in_force;
    keep_if_changed(g_file.scale, was.scale, changed.scale);
    keep_if_changed(g_file.fullscreen, was.fullscreen, changed.fullscreen);
    keep_if_changed(g_file.music_volume, was.music_volume, changed.music_volume);
    keep_if_changed(g_file.effects_volume, was.effects_volume, changed.effects_volume);
    keep_if_changed(g_file.language, was.language, changed.language);
    // The bindings go as a whole: a key moved from one action to another changes both.
    keep_if_changed(g_file.keys, was.keys, changed.keys);
    keep_if_changed(g_file.pad, was.pad, changed.pad);
    g_in_force = changed;
    ++g_changes;
    if (changed.pad != was.pad) bind_pads(changed);
    if (changed.scale != was.scale || changed.fullscreen != was.fullscreen)
        Host().set_window(changed.scale, changed.fullscreen);
    if (changed.music_volume != was.music_volume || changed.effects_volume != was.effects_volume)
        Set_Volumes(changed.music_volume, changed.effects_volume);
}

void Note_Fullscreen(bool on) {
    if (g_in_force.fullscreen == on) return;
    g_in_force.fullscreen = on;
    g_file.fullscreen = on;
    ++g_changes;
    std::string error;
    if (!Save_Settings(error)) std::fprintf(stderr, "veldran: the settings are not saved: %s\n", error.c_str());
}

bool Save_Settings(std::string& error) {
    if (g_path.empty()) return true;
    if (!g_not_writable.empty()) {
        if (g_file == g_read) return true;  // nothing of the player's is lost
        error = g_not_writable;
        return false;
    }
    SettingsUpdate update{g_text, g_read, g_file};
    if (!Update_Settings_File(g_path, update, error)) return false;
    if (update.merged)
        std::fprintf(stderr, "veldran: %s had changed since the game read it; its changes are kept under this run's\n",
                     g_path.c_str());
    g_text = update.text;
    g_read = update.read;
    g_file = update.wanted;
    return true;
}

uint64_t Settings_Changes() { return g_changes; }

void Apply_Settings() { Set_Volumes(g_in_force.music_volume, g_in_force.effects_volume); }

}  // namespace platform
