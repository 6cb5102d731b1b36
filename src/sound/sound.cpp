// Music and sound effects.  Music goes through media-control command strings; each piece
// is started "from 0" only when its device reports "stopped", so asking for the piece that
// already plays continues it, and the two-second loop timer restarts a piece that has
// played through.  "-m" / "-w" anywhere in the command line silence either side for the
// whole run; the options' BgmOn / SeOn do so while they are off.
#include "sound/sound.h"

#include "platform/forms/events.h"
#include "platform/files.h"
#include "platform/media/media.h"
#include "platform/resources.h"
#include "core/texts.h"
#include "core/window.h"
#include "core/program_state.h"
#include "core/progress_record.h"

int32_t BgmNo = 0;
std::array<std::string, 10> BgmFile;
std::string SeBuffer;
int32_t SeCount = 0;
int32_t LastSe = -1;

namespace {

constexpr size_t kReplySize = 255;  // the status reply buffer

std::string alias(int piece) { return "bgm" + std::to_string(piece); }

bool stopped(int piece) {
    std::string reply = platform::Mci_Send("status " + alias(piece) + " mode");
    if (reply.size() > kReplySize) reply.resize(kReplySize);
    return reply.compare(0, 7, "stopped") == 0;
}

void play_if_stopped(int piece) {
    if (stopped(piece)) platform::Mci_Send("play " + alias(piece) + " from 0");
}

void open_all() {
    for (int i = 0; i < kMusicPieces; ++i) {
        if (Now_Loading) Now_Loading->Caption = Tr("現在初期化中です。") + "\r\n" + BgmFile[i];
        platform::Do_Events();
        platform::Mci_Send("open \"" + BgmFile[i] + "\" alias " + alias(i));
    }
}

void for_all(const char* verb) {
    for (int i = 0; i < kMusicPieces; ++i) platform::Mci_Send(std::string(verb) + " " + alias(i));
}

}  // namespace

void Init_Sound() {
    for (int i = 0; i < kMusicPieces; ++i)
        BgmFile[size_t(i)] = platform::Program_Path("bgm" + std::to_string(i) + ".mid");
}

void Bgm_Command(int number, int mode) {
    if (CommandLine.find("-m") != std::string::npos) return;
    // With the music switched off, open, play and stop still run; keep-looping, switching and
    // closing do not (so a battle still changes BgmNo, and its piece plays once music is on).
    if (GameProgress.BgmOn == 0 && (mode == kBgmKeepLooping || mode == kBgmSwitch || mode == kBgmCloseAll)) return;
    switch (mode) {
    case kBgmOpenAll:
        open_all();
        break;
    case kBgmPlay:
        play_if_stopped(number);
        BgmNo = number;
        Timer2.Set_Enabled(true);
        break;
    case kBgmStopAll:
        Timer2.Set_Enabled(false);
        for_all("stop");
        break;
    case kBgmKeepLooping:
        play_if_stopped(number);
        break;
    case kBgmSwitch:
        Bgm_Command(number, kBgmStopAll);
        Bgm_Command(number, kBgmPlay);
        break;
    case kBgmCloseAll:
        for_all("close");
        break;
    default:
        break;
    }
}

void Play_Se(int number) {
    if (CommandLine.find("-w") != std::string::npos || GameProgress.SeOn == 0) return;
    std::string_view wave = platform::Resource_Wave(101 + number);
    if (wave.empty()) return;  // no such effect: nothing plays
    SeBuffer.assign(wave);     // replaced only now, when the next effect starts
    ++SeCount;
    LastSe = number;
    platform::Play_Wave(SeBuffer);
}

void Reset_Sound() {
    platform::Media_Reset();
    BgmNo = 0;
    BgmFile = {};
    SeBuffer.clear();
    SeCount = 0;
    LastSe = -1;
}
