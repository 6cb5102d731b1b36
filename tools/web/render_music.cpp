// Renders the game's MIDI pieces into WAVE files as the desktop plays them: the same
// synthesiser (platform/media/media_fluid.h), the same soundfont and settings, at the mixer's
// rate, for as long as the music devices count the piece to last (its MIDI length).  The
// browser version, which has no synthesiser, plays these recordings (encoded to Ogg Vorbis).
//
//   veldran-render-music OUT_DIR PIECE.mid...     writes OUT_DIR/PIECE.wav for each
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/media/media_fluid.h"
#include "platform/media/midi_file.h"
#include "platform/media/mixer_effects.h"

namespace {

void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}
void put16(std::string& out, uint16_t v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
}

// A 16-bit stereo RIFF WAVE image of the samples.
std::string wave_image(const std::vector<int16_t>& samples, int rate) {
    const uint32_t data_bytes = uint32_t(samples.size() * 2);
    std::string out = "RIFF";
    put32(out, 36 + data_bytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, 2);
    put32(out, uint32_t(rate));
    put32(out, uint32_t(rate) * 4);
    put16(out, 4);
    put16(out, 16);
    out += "data";
    put32(out, data_bytes);
    out.append(reinterpret_cast<const char*>(samples.data()), data_bytes);
    return out;
}

std::string stem(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool render(platform::MidiSynth& synth, const std::string& midi_path, const std::string& out_dir) {
    std::optional<std::string> bytes = platform::Read_File(midi_path);
    if (!bytes) {
        std::fprintf(stderr, "render-music: cannot read %s\n", midi_path.c_str());
        return false;
    }
    // As the music devices do: the synthesiser plays the reader's clean copy, for its length.
    platform::MidiPiece piece = platform::Midi_Read(*bytes);
    if (!piece.ok) {
        std::fprintf(stderr, "render-music: %s: %s\n", midi_path.c_str(), piece.error.c_str());
        return false;
    }
    std::string error;
    if (!synth.play(std::make_shared<const std::string>(std::move(piece.clean)), error)) {
        std::fprintf(stderr, "render-music: %s: %s\n", midi_path.c_str(), error.c_str());
        return false;
    }
    const int rate = platform::kMixerRate;
    const size_t frames = size_t(uint64_t(piece.ms) * rate / 1000);
    std::vector<int16_t> samples(frames * 2);
    constexpr size_t kBlock = 2048;  // as the desktop's mixer asks for it
    for (size_t at = 0; at < frames; at += kBlock)
        synth.render(samples.data() + at * 2, int(std::min(kBlock, frames - at)));
    synth.stop();
    std::string path = out_dir + "/" + stem(midi_path) + ".wav";
    std::ofstream out(path, std::ios::binary);
    std::string image = wave_image(samples, rate);
    if (!out.write(image.data(), std::streamsize(image.size()))) {
        std::fprintf(stderr, "render-music: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s: %u ms\n", path.c_str(), piece.ms);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: veldran-render-music OUT_DIR PIECE.mid...\n");
        return 2;
    }
    std::string warning;
    std::string soundfont = platform::Find_Soundfont(warning);
    if (soundfont.empty()) {
        std::fprintf(stderr, "render-music: %s\n", warning.c_str());
        return 1;
    }
    platform::MidiSynth synth;
    std::string error;
    if (!synth.open(soundfont, platform::kMixerRate, error)) {
        std::fprintf(stderr, "render-music: %s\n", error.c_str());
        return 1;
    }
    bool ok = true;
    for (int i = 2; i < argc; ++i) ok = render(synth, argv[i], argv[1]) && ok;
    return ok ? 0 : 1;
}
