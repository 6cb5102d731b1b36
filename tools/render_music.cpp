// Renders the game's MIDI pieces as the window plays them: the same synthesiser
// (platform/media/media_fluid.h), the same soundfont and settings, for as long as the music
// devices count the piece to last (its MIDI length).
//
//   veldran-render-music [--quality Q] OUT_DIR PIECE.mid...
//       writes OUT_DIR/PIECE.ogg: Ogg Vorbis at the synthesiser's own rate (which the window
//       doubles as it plays), quality Q (-1 to 10, default 6), tagged with the digest of the
//       piece (platform/media/media_recording.h): the window plays these instead of
//       synthesising, and the browser version, which has no synthesiser, plays them too
//   veldran-render-music --wav OUT_DIR PIECE.mid...
//       writes OUT_DIR/PIECE.wav at the device's rate, exactly what the synthesiser sends
//
// Without a soundfont it writes nothing, says so and ends with 3: the window then plays the
// pieces through the synthesiser, where one is found.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/media/media_fluid.h"
#include "platform/media/media_recording.h"
#include "platform/media/midi_file.h"
#include "platform/media/mixer_effects.h"

namespace {

constexpr int kNoSoundfont = 3;  // the exit code when no soundfont is found
constexpr size_t kBlock = 2048;  // frames a call, as the desktop's mixer asks for them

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

// The samples as Ogg Vorbis, with one tag: the same samples always give the same bytes.
std::string ogg_image(const std::vector<int16_t>& samples, int rate, float quality, const std::string& digest) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, rate, quality / 10.0f) != 0) return {};
    vorbis_comment tags;
    vorbis_comment_init(&tags);
    vorbis_comment_add_tag(&tags, platform::kRecordingTag, digest.c_str());
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    std::string out;
    ogg_page page;
    auto pages = [&](bool flush) {
        while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
            out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
            out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
        }
    };
    ogg_packet head, comments, codebooks, packet;
    vorbis_analysis_headerout(&dsp, &tags, &head, &comments, &codebooks);
    for (ogg_packet* p : {&head, &comments, &codebooks}) ogg_stream_packetin(&stream, p);
    pages(true);  // the audio starts on a page of its own
    auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                pages(false);
            }
        }
    };
    const size_t frames = samples.size() / 2;
    for (size_t at = 0; at < frames; at += kBlock) {
        int n = int(std::min(kBlock, frames - at));
        float** channels = vorbis_analysis_buffer(&dsp, n);
        for (int i = 0; i < n; ++i) {
            channels[0][i] = float(samples[(at + size_t(i)) * 2]) / 32768.0f;
            channels[1][i] = float(samples[(at + size_t(i)) * 2 + 1]) / 32768.0f;
        }
        vorbis_analysis_wrote(&dsp, n);
        drain();
    }
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    pages(true);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&tags);
    vorbis_info_clear(&info);
    return out;
}

std::optional<std::string> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string stem(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

struct Job {
    bool wav = false;
    float quality = 6.0f;
    std::string out_dir;
};

bool render(platform::MidiSynth& synth, const std::string& midi_path, const Job& job) {
    std::optional<std::string> bytes = read_file(midi_path);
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
    std::string digest = platform::Piece_Digest(piece.clean);
    std::string error;
    if (!synth.play(std::make_shared<const std::string>(std::move(piece.clean)), error)) {
        std::fprintf(stderr, "render-music: %s: %s\n", midi_path.c_str(), error.c_str());
        return false;
    }
    const int rate = job.wav ? platform::kMixerRate : synth.own_rate();
    const size_t frames = size_t(uint64_t(piece.ms) * uint64_t(rate) / 1000);
    std::vector<int16_t> samples(frames * 2);
    const size_t block = job.wav ? kBlock : kBlock / 2;  // the same synthesiser calls either way
    for (size_t at = 0; at < frames; at += block) {
        int n = int(std::min(block, frames - at));
        if (job.wav) synth.render(samples.data() + at * 2, n);
        else synth.render_own_rate(samples.data() + at * 2, n);
    }
    synth.stop();
    std::string path = job.out_dir + "/" + stem(midi_path) + (job.wav ? ".wav" : ".ogg");
    std::string image = job.wav ? wave_image(samples, rate) : ogg_image(samples, rate, job.quality, digest);
    std::ofstream out(path, std::ios::binary);
    if (image.empty() || !out.write(image.data(), std::streamsize(image.size()))) {
        std::fprintf(stderr, "render-music: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s: %u ms\n", path.c_str(), piece.ms);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Job job;
    int first = 1;
    for (; first < argc && argv[first][0] == '-'; ++first) {
        if (std::strcmp(argv[first], "--wav") == 0) {
            job.wav = true;
        } else if (std::strcmp(argv[first], "--quality") == 0 && first + 1 < argc) {
            job.quality = float(std::atof(argv[++first]));
        } else {
            first = argc;
        }
    }
    if (argc - first < 2) {
        std::fprintf(stderr, "usage: veldran-render-music [--wav | --quality Q] OUT_DIR PIECE.mid...\n");
        return 2;
    }
    job.out_dir = argv[first];
    std::string warning;
    std::string soundfont = platform::Find_Soundfont(warning);
    if (soundfont.empty()) {
        std::fprintf(stderr, "render-music: %s; no recordings are made\n", warning.c_str());
        return kNoSoundfont;
    }
    platform::MidiSynth synth;
    std::string error;
    if (!synth.open(soundfont, platform::kMixerRate, error)) {
        std::fprintf(stderr, "render-music: %s\n", error.c_str());
        return 1;
    }
    bool ok = true;
    for (int i = first + 1; i < argc; ++i) ok = render(synth, argv[i], job) && ok;
    return ok ? 0 : 1;
}
