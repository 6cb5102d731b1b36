#pragma once
// The game's own pieces as recordings: the build renders each with the synthesiser (its
// soundfont and settings) at the synthesiser's own rate and keeps it as Ogg Vorbis beside the
// MIDI file, tagged with the digest of the piece it was made from.  The window host plays a
// recording instead of synthesising the piece when the tag matches the piece it opened, which
// costs a tenth of the synthesis; any other MIDI file still goes through the synthesiser.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/media/rate_doubler.h"

namespace platform {

// The tag that names the piece a recording was made from, and its value for a piece: the
// FNV-1a digest (64 bits, in hexadecimal) of the MIDI reader's clean copy of the file.
constexpr const char* kRecordingTag = "VELDRAN_MIDI";
std::string Piece_Digest(const std::string& clean_midi);

// The path of a piece's recording: bgm5.mid -> bgm5.ogg beside it.
std::string Recording_Path(const std::string& midi_path);

// Whether the Ogg Vorbis image is a recording of the piece with that digest, at `rate` frames
// a second in stereo; false and the reason otherwise.
bool Recording_Matches(const std::string& ogg, const std::string& digest, int rate, std::string& why);

class RecordingPlayer {
public:
    RecordingPlayer();
    ~RecordingPlayer();
    RecordingPlayer(const RecordingPlayer&) = delete;
    RecordingPlayer& operator=(const RecordingPlayer&) = delete;

    // Plays the recording from its start, cutting off what played before; false and a reason
    // when it cannot be decoded.  `doubled`: its frames are half the device's rate.
    bool play(std::shared_ptr<const std::string> ogg, bool doubled, std::string& error);
    void stop();
    bool playing();
    // Fills `frames` stereo frames at the device rate: the recording, then silence once it has
    // played through.  Runs on the audio thread.
    void render(int16_t* out, int frames);

    struct Stream;  // the decoder of one recording (also reads a recording's headers)

private:
    void decode(int16_t* out, int frames);  // with lock_ held

    std::unique_ptr<Stream> stream_;  // the recording playing, or null
    std::mutex lock_;                 // between the audio thread and the music commands
    bool doubled_ = true;
    RateDoubler doubler_;
};

}  // namespace platform
