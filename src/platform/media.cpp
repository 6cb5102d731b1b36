// The media layer for the headless host: no audio device; every command and effect is
// logged.  (The audio backend replaces this with SDL2_mixer.)
#include "platform/media.h"

namespace platform {

namespace {
MediaLog g_log;  // every command and effect of this run
}

std::string Mci_Send(const std::string& command) {
    g_log.commands.push_back(command);
    if (command.rfind("status ", 0) == 0) return "stopped";
    return {};
}

void Play_Wave(std::string_view) { ++g_log.effects_played; }
void Beep() { ++g_log.beeps; }

const MediaLog& Media_Log() { return g_log; }
void Media_Reset() { g_log = MediaLog(); }

}  // namespace platform
