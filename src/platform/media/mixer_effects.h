#pragma once
// What both SDL2_mixer outputs share (the desktop's, whose music comes from FluidSynth, and
// the browser's, whose music comes from Ogg Vorbis files): the device format, the sound
// effects on one mixer channel and the system beep on another, and the volume curve.
#include <SDL_mixer.h>

#include <cstdint>
#include <vector>

#include "platform/media/wave.h"

namespace platform {

constexpr int kMixerRate = 44100;
constexpr int kMixerChannels = 2;

// A volume in percent as a factor on the samples: the square, so that the steps sound even
// (half way, 50, is about 12 dB down: clearly softer, not nearly as loud).
float Volume_Gain(int percent);

class MixerEffects {
public:
    MixerEffects();   // on an open device: takes its two channels
    ~MixerEffects();  // halts both
    MixerEffects(const MixerEffects&) = delete;
    MixerEffects& operator=(const MixerEffects&) = delete;

    void play(const Pcm16& pcm);  // cuts off the effect still playing
    void beep();
    void set_volume(int percent);

    // To the device format (16-bit stereo at 44.1 kHz); false when SDL cannot convert it.
    static bool Convert(const Pcm16& pcm, std::vector<Uint8>& out);

private:
    std::vector<Uint8> effect_buffer_;  // the effect playing last, in device format
    Mix_Chunk* effect_chunk_ = nullptr;
    std::vector<Uint8> beep_buffer_;
    Mix_Chunk* beep_chunk_ = nullptr;
};

}  // namespace platform
