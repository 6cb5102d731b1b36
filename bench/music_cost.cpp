// What the music costs and how it sounds: each way of making a piece's sound at the device's
// rate, timed on this thread's processor clock (the share of one core it takes while the
// piece plays), and compared with what the game's synthesiser settings make of it: the
// level (RMS, dB below full scale), the level of the difference (dB below the piece: the
// larger, the closer), and the largest difference between their spectra in octave bands.
//
//   bench_music_cost [PIECE.mid ...]          (default: the program folder's bgm5.mid, the map's,
//                                              and bgm6.mid, the battle's)
//
// The ways: FluidSynth with the game's settings and with others (its own defaults, the full
// rate, fewer voices, other interpolation, reverb and chorus, other call sizes), and the
// piece's recording beside it (bgmN.ogg, as the build makes it) decoded and doubled as the
// window plays it; with VELDRAN_RECORDINGS=DIR also each DIR/Q/bgmN.ogg (other qualities).
// Needs a General MIDI soundfont.  Prints figures only.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/media/media_fluid.h"
#include "platform/media/media_recording.h"
#include "platform/media/midi_file.h"
#include "platform/media/mixer_effects.h"

namespace {

constexpr int kRate = platform::kMixerRate;

double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Stereo 16-bit samples of a piece at the device rate, and the processor time they took.
struct Sound {
    std::vector<int16_t> samples;
    double cpu_s = 0;
};

// Fills a piece's length by calls of `block` frames.
Sound make(size_t frames, size_t block, const std::function<void(int16_t*, int)>& fill) {
    Sound s;
    s.samples.resize(frames * 2);
    double start = thread_seconds();
    for (size_t at = 0; at < frames; at += block) fill(s.samples.data() + at * 2, int(std::min(block, frames - at)));
    s.cpu_s = thread_seconds() - start;
    return s;
}

void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        std::complex<double> step = std::polar(1.0, -2 * M_PI / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < len / 2; ++k, w *= step) {
                std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// The mean power in octave bands (centres 31 Hz to 16 kHz) of the mono mix, Hann-windowed
// frames of 4096 samples overlapping by half.
std::vector<double> octave_bands(const std::vector<int16_t>& s) {
    constexpr size_t kN = 4096;
    std::vector<double> power(kN / 2, 0.0);
    const size_t frames = s.size() / 2;
    int count = 0;
    for (size_t at = 0; at + kN <= frames; at += kN / 2, ++count) {
        std::vector<std::complex<double>> a(kN);
        for (size_t i = 0; i < kN; ++i) {
            double w = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(kN));
            a[i] = w * (double(s[(at + i) * 2]) + double(s[(at + i) * 2 + 1])) / 65536.0;
        }
        fft(a);
        for (size_t k = 0; k < kN / 2; ++k) power[k] += std::norm(a[k]);
    }
    std::vector<double> bands(10, 0.0);
    for (size_t k = 1; k < kN / 2; ++k) {
        double hz = double(k) * kRate / kN;
        int band = int(std::floor(std::log2(hz / 31.25) + 0.5));
        if (band >= 0 && band < int(bands.size())) bands[size_t(band)] += power[k] / std::max(count, 1);
    }
    return bands;
}

double rms_db(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s) sum += double(v) * v;
    return 10 * std::log10(std::max(sum / double(std::max<size_t>(s.size(), 1)), 1e-9) / (32768.0 * 32768.0));
}

// How `b` differs from the reference `a`.
struct Difference {
    double level_db, apart_db, band_db;
    double band_hz;  // the centre of the octave band that differs most
};
Difference compare(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    size_t n = std::min(a.size(), b.size());
    double signal = 0, diff = 0;
    for (size_t i = 0; i < n; ++i) {
        signal += double(a[i]) * a[i];
        double d = double(a[i]) - b[i];
        diff += d * d;
    }
    std::vector<double> ba = octave_bands(a), bb = octave_bands(b);
    double loudest = *std::max_element(ba.begin(), ba.end()), worst = 0, worst_hz = 0;
    for (size_t i = 0; i < ba.size(); ++i) {
        if (ba[i] <= loudest * 1e-6) continue;  // only bands within 60 dB of the loudest
        double d = std::fabs(10 * std::log10(std::max(bb[i], 1e-30) / ba[i]));
        if (d > worst) worst = d, worst_hz = 31.25 * std::pow(2.0, double(i));
    }
    return {rms_db(b), 10 * std::log10(std::max(signal, 1e-9) / std::max(diff, 1e-9)), worst, worst_hz};
}

struct Way {
    std::string name;
    platform::SynthSettings settings;
    size_t block = 2048;
};

Sound synthesise(const std::string& soundfont, const std::string& clean, size_t frames, const Way& way) {
    platform::MidiSynth synth;
    std::string error;
    if (!synth.open(soundfont, kRate, error, way.settings) ||
        !synth.play(std::make_shared<const std::string>(clean), error)) {
        std::fprintf(stderr, "music_cost: %s\n", error.c_str());
        return {};
    }
    return make(frames, way.block, [&](int16_t* out, int n) { synth.render(out, n); });
}

Sound replay(const std::string& ogg_path, size_t frames) {
    platform::RecordingPlayer player;
    std::string error;
    if (!platform::File_Exists(ogg_path) ||
        !player.play(std::make_shared<const std::string>(read_file(ogg_path)), true, error))
        return {};
    return make(frames, 2048, [&](int16_t* out, int n) { player.render(out, n); });
}

void row(const std::string& name, const Sound& s, double seconds, const Sound& reference, size_t bytes = 0) {
    if (s.samples.empty()) {
        std::printf("  %-44s  n/a\n", name.c_str());
        return;
    }
    Difference d = compare(reference.samples, s.samples);
    std::printf("  %-44s %7.3f %%  %6.1f dB  %6.1f dB  %5.2f dB at %5.0f Hz", name.c_str(), s.cpu_s / seconds * 100,
                d.level_db, d.apart_db, d.band_db, d.band_hz);
    if (bytes) std::printf("  %6.0f kbit/s", double(bytes) * 8 / seconds / 1000);
    std::printf("\n");
}

size_t file_size(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? size_t(st.st_size) : 0;
}

void bench_piece(const std::string& soundfont, const std::string& midi_path) {
    platform::MidiPiece piece = platform::Midi_Read(read_file(midi_path));
    if (!piece.ok) {
        std::printf("%s: %s\n", midi_path.c_str(), piece.error.c_str());
        return;
    }
    const double seconds = piece.ms / 1000.0;
    const size_t frames = size_t(uint64_t(piece.ms) * kRate / 1000);
    Way game{"FluidSynth, the game's settings", {}};
    Sound reference = synthesise(soundfont, piece.clean, frames, game);
    std::printf("%s (%.1f s):\n  %-44s %9s  %9s  %9s  %17s\n", midi_path.c_str(), seconds, "", "CPU", "level", "apart",
                "bands");
    row(game.name, reference, seconds, reference);
    std::vector<Way> ways;
    auto with = [&](const std::string& name, auto change, size_t block = 2048) {
        Way w{name, {}, block};
        change(w.settings);
        ways.push_back(w);
    };
    // FluidSynth's own defaults: the full rate, 256 voices, 4th-order interpolation, reverb, chorus.
    with("FluidSynth's defaults", [](platform::SynthSettings& s) {
        s.rate_divisor = 1, s.polyphony = 256, s.interpolation = 4, s.reverb = s.chorus = true;
    });
    with("the full rate, 44.1 kHz", [](platform::SynthSettings& s) { s.rate_divisor = 1; });
    with("32 voices", [](platform::SynthSettings& s) { s.polyphony = 32; });
    with("16 voices", [](platform::SynthSettings& s) { s.polyphony = 16; });
    with("no interpolation", [](platform::SynthSettings& s) { s.interpolation = 0; });
    with("4th-order interpolation", [](platform::SynthSettings& s) { s.interpolation = 4; });
    with("reverb and chorus on", [](platform::SynthSettings& s) { s.reverb = s.chorus = true; });
    with(
        "calls of 512 frames", [](platform::SynthSettings&) {}, 512);
    with(
        "calls of 8192 frames", [](platform::SynthSettings&) {}, 8192);
    for (const Way& w : ways) row(w.name, synthesise(soundfont, piece.clean, frames, w), seconds, reference);
    std::string ogg = platform::Recording_Path(midi_path);
    row("its recording (" + ogg.substr(ogg.rfind('/') + 1) + ")", replay(ogg, frames), seconds, reference,
        file_size(ogg));
    if (const char* dir = std::getenv("VELDRAN_RECORDINGS")) {
        for (const char* q : {"2", "4", "6", "8"}) {
            std::string other = std::string(dir) + "/" + q + "/" + ogg.substr(ogg.rfind('/') + 1);
            if (platform::File_Exists(other))
                row(std::string("a recording at quality ") + q, replay(other, frames), seconds, reference,
                    file_size(other));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string warning;
    std::string soundfont = platform::Find_Soundfont(warning);
    if (soundfont.empty()) {
        std::printf("music_cost: %s\n", warning.c_str());
        return 1;
    }
    std::vector<std::string> pieces(argv + 1, argv + argc);
    if (pieces.empty()) {
        std::string folder = platform::Executable_Folder();
        pieces = {folder + "/bgm5.mid", folder + "/bgm6.mid"};
    }
    std::printf(
        "soundfont %s; CPU: %% of one core while the piece plays; level: RMS below full scale; apart: "
        "the difference, below the game's sound; bands: the largest difference of an octave band\n",
        soundfont.c_str());
    for (const std::string& p : pieces) bench_piece(soundfont, p);
    return 0;
}
