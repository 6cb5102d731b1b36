#pragma once
// Inside the media layer: what actually makes the sound.  The device table (media.cpp)
// decides what plays and when a piece has ended; an output only renders it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/wave.h"

namespace platform {

// Something an output found out after the call that caused it (outputs may work on a
// thread of their own); the device table collects these on its next call.
struct MediaEvent {
    enum class Kind { Note, Warning, Started } kind = Kind::Note;
    std::string text;         // Note, Warning: the line for the log (a Warning also goes to stderr)
    int serial = 0;           // Started: which play command
    uint32_t delay_ms = 0;    // Started: how long after that command the piece really began
};

class MediaOutput {
public:
    virtual ~MediaOutput() = default;
    // A device was opened on a MIDI file (already checked); the output may prepare it now
    // or later, but must not keep the caller waiting.
    virtual void open_piece(int device, std::shared_ptr<const std::string> midi, const std::string& name) = 0;
    // From its start, stopping any other piece; `serial` names this play in a Started event.
    virtual void play_piece(int device, int serial) = 0;
    virtual void stop_piece(int device) = 0;
    virtual void close_piece(int device) = 0;
    virtual void play_effect(Pcm16 pcm) = 0;  // cuts off the effect still playing
    virtual void beep() = 0;
    // Volumes in percent (0..100): the music, and the effects with the beep.
    virtual void set_volumes(int /*music*/, int /*effects*/) {}
    virtual std::vector<MediaEvent> take_events() { return {}; }
};

std::unique_ptr<MediaOutput> Make_Silent_Output();
// The SDL2_mixer output; a silent one (after one line on stderr) when there is no audio device.
std::unique_ptr<MediaOutput> Make_Mixer_Output();

// Prints a warning on stderr once per distinct text, so a failure repeated every frame
// does not flood the terminal.
void Media_Warn(const std::string& text);

}  // namespace platform
