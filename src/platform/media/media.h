#pragma once
// Music through media-control command strings, sound effects played from memory, and the
// system beep.  One music device per piece, opened with an alias:
//   open "PATH" alias bgmN | status bgmN mode | play bgmN from 0 | stop bgmN | close bgmN
// Unknown commands and commands to devices that failed to open fail silently.
//
// The audio output is chosen at the first call (or by Media_Prepare): the headless host gets
// none (everything is only logged, and a piece "plays" for its real length on the virtual
// clock); the window host plays through SDL2_mixer, the game's pieces from their recordings
// and other MIDI through FluidSynth.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Opens the audio output now, before the first call needs it (the window opens its audio
// device while the game waits at start-up, not in the middle of its first tick).
void Media_Prepare();

// Sends one command; returns the reply text ("playing"/"stopped" for status mode, else "").
std::string Mci_Send(const std::string& command);
// Plays a whole RIFF WAVE image asynchronously, cutting off the effect still playing.
// The image is decoded at once, so the caller's buffer need not outlive the call.
void Play_Wave(std::string_view wave);
void Beep();

// The player's volumes, in percent: music, and the sound effects with the beep.  0 is silent
// without closing anything; the game's own switches keep their meaning beside them.
void Set_Volumes(int music_percent, int effects_percent);
int Music_Volume();
int Effects_Volume();

// What the media layer did, for tests and the scenario runner.
struct MediaLog {
    std::vector<std::string> commands;  // the commands sent, oldest first (the last kMediaLogKeep)
    std::vector<std::string> events;    // what came of them: effects, cut-offs, failures (same cap)
    int commands_sent = 0;              // all commands of the run, also those dropped from the list
    int effects_played = 0;
    int effects_cut = 0;                // effects cut off by the next one
    int beeps = 0;
};
constexpr size_t kMediaLogKeep = 500;
const MediaLog& Media_Log();
void Media_Reset();  // close every device and forget the log

// The alias of the device whose piece is playing now ("" when none), how far into it
// (milliseconds, -1 when none), and how many devices are open.
std::string Media_Playing();
int32_t Media_Position();
int Media_Open_Devices();

}  // namespace platform
