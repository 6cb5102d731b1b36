#pragma once
// The host's settings in force for this run, where they came from and where they go.
//
// The command line may override the file for one run (--scale, --fullscreen): the file keeps
// its own values, and only what the player changes while the game runs (on the settings
// screen, or the whole screen by Alt+Enter) is written back to it.
#include <cstdint>
#include <string>

#include "platform/settings/host_settings.h"

namespace platform {

// Starts the run with `in_force`; `from_file` holds the file's values, `file_text` its text.
// An empty path: there is no file (the headless host without --settings), nothing is written.
// `not_writable` says why the file must not be written (it could not be read); "" when it may.
void Use_Settings(const HostSettings& in_force, const HostSettings& from_file, const std::string& path,
                  const std::string& file_text, const std::string& not_writable = "");
const HostSettings& Settings();
const std::string& Settings_Path();

// The player changed settings: they take effect at once (window, volumes, bindings), and
// the file remembers the changed ones when it is next written.
void Change_Settings(const HostSettings& changed);
// The window switched the whole screen itself (Alt+Enter): the setting follows and is saved.
void Note_Fullscreen(bool on);
// Writes the file (when there is one): Update_Settings_File, so a file changed meanwhile keeps
// its changes under this run's.  False and the reason when it cannot be written; the changes
// then still hold for this run.
bool Save_Settings(std::string& error);
// Counts every change of the settings in force (the settings screen redraws on it).
uint64_t Settings_Changes();
// Applies the volumes and the window of the settings in force to the host and the media.
void Apply_Settings();

}  // namespace platform
