// The pieces' recordings that the build makes: each carries the digest of the piece it was made
// from, so a recording is played only for that very piece, and it sounds as the synthesiser
// plays the piece (as loud, in time, each channel in its place).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "platform/files.h"
#include "platform/media/media_fluid.h"
#include "platform/media/media_recording.h"
#include "platform/media/midi_file.h"

namespace {

constexpr int kRate = 44100;
constexpr int kOwnRate = kRate / 2;                                   // the synthesiser's, and its recordings'
const char* const kSoundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";  // timgm6mb-soundfont

std::string folder() {
    const char* dir = std::getenv("VELDRAN_PROGRAM_DIR");
    return dir ? dir : ".";
}

std::string read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string piece_path(int n) { return folder() + "/bgm" + std::to_string(n) + ".mid"; }

std::string clean_piece(int n) { return platform::Midi_Read(read(piece_path(n))).clean; }

double rms(const std::vector<int16_t>& s, size_t channel) {
    double sum = 0;
    for (size_t i = channel; i < s.size(); i += 2) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(s.size() / 2));
}

// The difference of b from a, in dB below a (per channel).
double apart_db(const std::vector<int16_t>& a, const std::vector<int16_t>& b, size_t channel) {
    double signal = 0, diff = 0;
    for (size_t i = channel; i < a.size(); i += 2) {
        signal += double(a[i]) * a[i];
        diff += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    }
    return 10 * std::log10(signal / std::max(diff, 1.0));
}

}  // namespace

TEST(Recordings, EachNamesThePieceItWasMadeFromAndNoOther) {
    if (!platform::File_Exists(platform::Recording_Path(piece_path(5))))
        GTEST_SKIP() << "the build made no recordings (no soundfont was installed)";
    for (int n = 0; n < 10; ++n) {
        std::string ogg = read(platform::Recording_Path(piece_path(n)));
        std::string why;
        EXPECT_TRUE(platform::Recording_Matches(ogg, platform::Piece_Digest(clean_piece(n)), kOwnRate, why))
            << "bgm" << n << ": " << why;
        int other = (n + 1) % 10;
        EXPECT_FALSE(platform::Recording_Matches(ogg, platform::Piece_Digest(clean_piece(other)), kOwnRate, why))
            << "bgm" << n << "'s recording taken for bgm" << other;
        EXPECT_EQ(why, "a recording of another piece");
        EXPECT_FALSE(platform::Recording_Matches(ogg, platform::Piece_Digest(clean_piece(n)), kRate, why))
            << "bgm" << n << " at a rate it was not made at";
    }
    std::string why;
    EXPECT_FALSE(platform::Recording_Matches("OggS but not really", platform::Piece_Digest(""), kOwnRate, why));
    EXPECT_EQ(why, "not an Ogg Vorbis recording");
}

TEST(Recordings, TheMapsPieceSoundsAsTheSynthesiserPlaysIt) {
    std::string ogg_path = platform::Recording_Path(piece_path(5));
    if (!platform::File_Exists(ogg_path)) GTEST_SKIP() << "the build made no recordings";
    if (!platform::File_Exists(kSoundfont)) GTEST_SKIP() << kSoundfont << " is missing (package timgm6mb-soundfont)";
    constexpr int kBlock = 2048;           // frames a call, as the mixer asks for them
    constexpr int kFrames = kBlock * 172;  // its first eight seconds
    platform::MidiSynth synth;
    platform::RecordingPlayer recording;
    std::string error;
    ASSERT_TRUE(synth.open(kSoundfont, kRate, error)) << error;
    ASSERT_TRUE(synth.play(std::make_shared<const std::string>(clean_piece(5)), error)) << error;
    ASSERT_TRUE(recording.play(std::make_shared<const std::string>(read(ogg_path)), true, error)) << error;
    std::vector<int16_t> played(size_t(kFrames) * 2), replayed(size_t(kFrames) * 2);
    for (int at = 0; at < kFrames; at += kBlock) {
        synth.render(played.data() + size_t(at) * 2, kBlock);
        recording.render(replayed.data() + size_t(at) * 2, kBlock);
    }
    for (size_t channel : {0u, 1u}) {
        ASSERT_GT(rms(played, channel), 300) << "the piece is heard at all";
        EXPECT_NEAR(20 * std::log10(rms(replayed, channel) / rms(played, channel)), 0.0, 0.5) << "channel " << channel;
        // A lossy recording differs a little everywhere; one out of time, of the wrong speed or
        // with its channels swapped differs as much as the piece is loud.
        EXPECT_GT(apart_db(played, replayed, channel), 15.0) << "channel " << channel;
    }
    EXPECT_TRUE(recording.playing());
}
