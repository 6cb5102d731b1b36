/*
 * Converts each sound effect to the device format for one mixer channel and keeps a beep,
 * synthesised once at construction, for the other. The chunks only point into the buffers held
 * here, so a channel is halted and its chunk freed before the buffer changes. One volume sets both
 * channels.
 */
#include "platform/media/mixer_effects.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

constexpr int kEffectChannel = 0;
constexpr int kBeepChannel = 1;

}  // namespace

float Volume_Gain(int percent) {
    float v = float(std::clamp(percent, 0, 100)) / 100.0f;
    return v * v;
}

MixerEffects::MixerEffects() {
    Mix_AllocateChannels(2);
    // The system beep: a short 880 Hz tone with soft edges.
    const int frames = kMixerRate * 12 / 100;
    beep_buffer_.resize(size_t(frames) * kMixerChannels * 2);
    auto* s = reinterpret_cast<int16_t*>(beep_buffer_.data());
    for (int i = 0; i < frames; ++i) {
        // Ramps up over the first 441 frames (10 ms) and down over the last, which avoids clicks;
        // frame 220 gets about 0.5.
        double edge = std::min(1.0, std::min(i, frames - i) / (kMixerRate * 0.01));
        auto v = int16_t(9000 * edge * std::sin(2 * M_PI * 880.0 * i / kMixerRate));
        s[2 * i] = s[2 * i + 1] = v;
    }
    beep_chunk_ = Mix_QuickLoad_RAW(beep_buffer_.data(), Uint32(beep_buffer_.size()));
}

MixerEffects::~MixerEffects() {
    Mix_HaltChannel(kEffectChannel);
    Mix_HaltChannel(kBeepChannel);
    if (effect_chunk_) Mix_FreeChunk(effect_chunk_);
    if (beep_chunk_) Mix_FreeChunk(beep_chunk_);
}

void MixerEffects::play(const Pcm16& pcm) {
    // Halting the channel first means the mixer no longer reads the old buffer.
    Mix_HaltChannel(kEffectChannel);
    if (effect_chunk_) Mix_FreeChunk(effect_chunk_);
    // A failed conversion returns with this null, so nothing frees the old chunk twice.
    effect_chunk_ = nullptr;
    if (!Convert(pcm, effect_buffer_)) return;
    effect_chunk_ = Mix_QuickLoad_RAW(effect_buffer_.data(), Uint32(effect_buffer_.size()));
    if (effect_chunk_) Mix_PlayChannel(kEffectChannel, effect_chunk_, 0);
}

void MixerEffects::beep() {
    if (beep_chunk_) Mix_PlayChannel(kBeepChannel, beep_chunk_, 0);
}

void MixerEffects::set_volume(int percent) {
    // 50 percent gives a gain of 0.25, so 32 of the mixer's 128 steps.
    int mix = int(std::lround(Volume_Gain(percent) * MIX_MAX_VOLUME));
    Mix_Volume(kEffectChannel, mix);
    Mix_Volume(kBeepChannel, mix);
}

bool MixerEffects::Convert(const Pcm16& pcm, std::vector<Uint8>& out) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(pcm.channels), pcm.rate, AUDIO_S16SYS, kMixerChannels, kMixerRate) <
        0)
        return false;
    size_t bytes = pcm.samples.size() * 2;
    // SDL converts in place, so the buffer needs len_mult times the input size as working room.
    out.assign(bytes * size_t(cvt.len_mult), 0);
    std::memcpy(out.data(), pcm.samples.data(), bytes);
    cvt.buf = out.data();
    cvt.len = int(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return false;
    // Drops the spare working room, which would otherwise be played after the effect.
    out.resize(cvt.needed ? size_t(cvt.len_cvt) : bytes);
    return true;
}

}  // namespace platform
