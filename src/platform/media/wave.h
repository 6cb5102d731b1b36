#pragma once
// RIFF WAVE images as the sound effects come: PCM (8 or 16 bit) and MPEG Layer-3 inside
// RIFF (format tag 85), decoded to 16-bit samples for the mixer.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

constexpr int kWavePcm = 1;
constexpr int kWaveMpegLayer3 = 85;

struct WaveFormat {
    int tag = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::string_view data;  // the data chunk, inside the image
};

// Reads the fmt and data chunks; false and a one-line reason when the image is malformed.
bool Parse_Wave(std::string_view image, WaveFormat& out, std::string& error);

struct Pcm16 {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;  // interleaved
    uint32_t ms() const {
        return rate && channels ? uint32_t(uint64_t(samples.size() / channels) * 1000 / rate) : 0;
    }
};

// Decodes a whole image; false and a one-line reason for a format the game cannot play.
bool Decode_Wave(std::string_view image, Pcm16& out, std::string& error);

}  // namespace platform
