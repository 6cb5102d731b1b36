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
// its default.  Writing keeps every line the player wrote exactly as it was (comments, unknown
// entries, values the game cannot use, broken sections), except the lines of the settings the
// game changed; a changed setting that no line names is added to its section.
#include <cstddef>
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
// The file's text with the values of `s`: `old_text` (the file as it was; empty for a new file,
// which lists every setting) keeps every line whose setting `s` does not change.
// Parse_Settings of the result gives `s` back; with nothing changed it is `old_text` itself.
std::string Write_Settings(const std::string& old_text, const HostSettings& s);

// The settings file's path from the environment: $XDG_CONFIG_HOME (when absolute), else
// $HOME/.config; "" when neither is there.
std::string Default_Settings_Path(const std::function<std::string(const std::string&)>& env);

constexpr size_t kSettingsLimit = 1 << 20;  // no settings file is longer; a longer one is not read
constexpr int kSettingsLockWaitMs = 2000;   // how long a write waits for another game's write

struct SettingsFile {
    HostSettings settings = Default_Settings();  // what the file says; defaults where it says nothing usable
    std::string text;                            // the file as read ("" when missing or unreadable)
    std::string not_writable;                    // why the file must not be written; "" when it may be
    std::vector<std::string> messages;           // "PATH:LINE: ..." for each malformed line, or why it was not read
};
// Reads the file.  A missing file gives the defaults and no message.  A file that cannot be read
// (permissions, a directory, a device or a FIFO, longer than kSettingsLimit) gives one message
// and is never written over, so that what the player wrote in it is not lost.
SettingsFile Load_Settings_File(const std::string& path);
// Writes the file whole (platform::Replace_File; the folders are made when missing); false and
// the reason when it cannot be written, the old file then untouched.
bool Save_Settings_File(const std::string& path, const std::string& text, std::string& error);

// What a run knows of its settings file, and what it wants written.
struct SettingsUpdate {
    std::string text;     // the file as this run last read or wrote it
    HostSettings read;    // what that text says
    HostSettings wanted;  // `read` with this run's changes
    bool merged = false;  // set by the update: the file had changed meanwhile
};
// `now_in_file` with the settings in which `wanted` differs from `read` (the bindings of keys,
// and of buttons, each as a whole).
HostSettings Merge_Settings(const HostSettings& now_in_file, const HostSettings& read, const HostSettings& wanted);
// Writes this run's changes into the file, with the folder's write lock held (another game's
// write is waited for up to kSettingsLockWaitMs).  The file is read again first: when it has
// changed since `update.text` (the player edited it, another game wrote it), its text and its
// settings are kept with only this run's changes written over them.  Nothing is written when
// the text would stay the same.  On success `update` holds the file as written.
bool Update_Settings_File(const std::string& path, SettingsUpdate& update, std::string& error);

}  // namespace platform
