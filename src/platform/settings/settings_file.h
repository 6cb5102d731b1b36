#pragma once
// The settings file: a plain INI file a person can edit, by default
// $XDG_CONFIG_HOME/veldran/settings.ini (~/.config/veldran/settings.ini):
//
//   [window]  scale = 1..4 or auto, fullscreen = true or false
//   [sound]   music_volume = 0..100, effects_volume = 0..100 (percent)
//   [keys]    ACTION = KEY     (SDL's key names; Grave is the key left of 1)
//   [pad]     BUTTON = ACTION  (SDL's controller button names, lefttrigger, righttrigger; or none)
//
// ";" or "#" starts a comment (at the start of a line, or after a blank); a value holding one
// is written in double quotes.  A line that cannot be read is reported and its setting keeps
// its default.  Writing keeps the player's lines, comments and unknown entries, and changes
// only the values.
#include <functional>
#include <string>
#include <vector>

#include "platform/settings/host_settings.h"

namespace platform {

struct SettingsProblem {
    int line;           // 1-based
    std::string text;   // what was expected and what is used instead
};

// Reads settings from a file's text; what is missing or cannot be read keeps its default.
HostSettings Parse_Settings(const std::string& text, std::vector<SettingsProblem>& problems);
// The file's text with the values of `s`: `old_text` (the file as it was; empty for a new
// file) keeps everything else.  Parse_Settings of the result gives `s` back.
std::string Write_Settings(const std::string& old_text, const HostSettings& s);

// The settings file's path from the environment: $XDG_CONFIG_HOME (when absolute), else
// $HOME/.config; "" when neither is there.
std::string Default_Settings_Path(const std::function<std::string(const std::string&)>& env);

// Reads the file: a missing file gives the defaults and no message; an unreadable file or a
// malformed line gives one message each ("PATH:LINE: ...").  `text` gets the file as read.
HostSettings Load_Settings_File(const std::string& path, std::string& text, std::vector<std::string>& messages);
// Writes the file through a temporary file beside it (the folders are made when missing);
// false and the reason when it cannot be written, the old file then untouched.
bool Save_Settings_File(const std::string& path, const std::string& text, std::string& error);

}  // namespace platform
