#pragma once
// Music through media-control command strings, sound effects played from memory, and the
// system beep.  One music device per piece, opened with an alias:
//   open "PATH" alias bgmN | status bgmN mode | play bgmN from 0 | stop bgmN | close bgmN
// Unknown commands and commands to devices that failed to open fail silently.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Sends one command; returns the reply text ("playing"/"stopped" for status mode, else "").
std::string Mci_Send(const std::string& command);
// Plays a whole RIFF WAVE image asynchronously, cutting off the effect still playing.
void Play_Wave(std::string_view wave);
void Beep();

// What the media layer did, for tests and the scenario runner.
struct MediaLog {
    std::vector<std::string> commands;  // every command sent, oldest first
    int effects_played = 0;
    int beeps = 0;
};
const MediaLog& Media_Log();
void Media_Reset();  // close every device and forget the log

}  // namespace platform
