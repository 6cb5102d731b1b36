#pragma once
// What both SDL2_mixer outputs share (the desktop's, whose music comes from FluidSynth, and
// the browser's, whose music comes from Ogg Vorbis files): the audio device, opened at one
// fixed format, the sound effects on one mixer channel and the system beep on another.
#include <SDL_mixer.h>

#include <cstdint>
#include <vector>

#include "platform/media/wave.h"

namespace platform {

constexpr int kMixerRate = 44100;
constexpr int kMixerChannels = 2;

// Opens SDL's audio and the mixer at 44.1 kHz, 16-bit stereo, `device_frames` frames a
// buffer.  False after one warning on stderr when there is no audio device.
bool Open_Mixer_Device(int device_frames);
void Close_Mixer_Device();

class MixerEffects {
public:
    MixerEffects();   // on an open device
    ~MixerEffects();  // halts both channels
    MixerEffects(const MixerEffects&) = delete;
    MixerEffects& operator=(const MixerEffects&) = delete;

    void play(const Pcm16& pcm);  // cuts off the effect still playing
    void beep();

    // To the device format (16-bit stereo at 44.1 kHz); false when SDL cannot convert it.
    static bool Convert(const Pcm16& pcm, std::vector<Uint8>& out);

private:
    std::vector<Uint8> effect_buffer_;   // the effect playing last, in device format
    Mix_Chunk* effect_chunk_ = nullptr;
    std::vector<Uint8> beep_buffer_;
    Mix_Chunk* beep_chunk_ = nullptr;
};

}  // namespace platform
