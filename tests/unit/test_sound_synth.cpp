// Music from elsewhere through the synthesiser the game plays it with: every piece the reader
// accepts must come out of FluidSynth audibly, made by Debian's MIDI tools (the committed
// pieces of fixtures/sound/outside/) or written here with the faults other writers make.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "fixtures/sound/smf_builder.h"
#include "platform/files.h"
#include "platform/media/media_fluid.h"
#include "platform/media/midi_file.h"

using fixture::Track;
using fixture::smf;

namespace {

constexpr int kRate = 44100;
const char* const kSoundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";  // timgm6mb-soundfont

std::string outside_piece(const std::string& name) {
    std::string here = __FILE__;
    std::ifstream f(here.substr(0, here.rfind('/')) + "/../fixtures/sound/outside/" + name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

struct Render {
    int peak = 0;      // the loudest sample
    int clipped = 0;   // samples at full scale
};

class RealSynth : public ::testing::Test {
protected:
    void SetUp() override {
        if (!platform::File_Exists(kSoundfont)) GTEST_SKIP() << kSoundfont << " is missing (package timgm6mb-soundfont)";
        std::string error;
        ASSERT_TRUE(synth.open(kSoundfont, kRate, error)) << error;
    }
    // Plays the bytes for `ms` and measures what came out.
    Render play(const std::string& midi, int ms) {
        std::string error;
        EXPECT_TRUE(synth.play(std::make_shared<const std::string>(midi), error)) << error;
        Render r;
        std::vector<int16_t> block(2 * 1024);
        for (int64_t done = 0; done < int64_t(kRate) * ms / 1000; done += 1024) {
            synth.render(block.data(), 1024);
            for (int16_t s : block) {
                r.peak = std::max(r.peak, std::abs(int(s)));
                r.clipped += s == 32767 || s == -32768;
            }
        }
        return r;
    }
    platform::MidiSynth synth;
};

std::string raw(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += char(b);
    return s;
}

// A chord held for a second; `velocity` is written as it stands, even above 127.
Track chord(int velocity) {
    Track t;
    t.ev(0, raw({0xC0, 0}));
    for (int key : {60, 64, 67}) t.ev(0, raw({0x90, key, velocity}));
    t.ev(480, raw({0x80, 60, 0})).ev(0, raw({0x80, 64, 0})).ev(0, raw({0x80, 67, 0}));
    return t.end(480);
}

}  // namespace

TEST_F(RealSynth, PiecesFromElsewherePlayAudibly) {
    const std::string one = smf(0, 480, {chord(100)});
    struct Case {
        const char* what;
        std::string file;
        uint32_t ms;  // as the reader measures it
    } cases[] = {
        {"system-exclusive packets of the F7 form (csvmidi)", outside_piece("f7_packets.mid"), 2000},
        {"SMPTE time, 25 frames of 40 ticks (csvmidi)", outside_piece("smpte.mid"), 2000},
        {"130 tracks (csvmidi)", outside_piece("tracks_130.mid"), 2000},
        {"a two-voice tune (abc2midi)", outside_piece("tune.mid"), 5166},
        {"velocities above 127", smf(0, 480, {chord(200)}), 1000},
        {"padding after the declared track", one + std::string(128, '\x1A'), 1000},
        {"a text line after the declared track", one + "saved by an old sequencer\r\n", 1000},
        {"a second file appended", one + smf(0, 480, {Track().note(0, 60, 480).end(16 * 960)}), 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.file.empty()) << "fixture missing";
        platform::MidiPiece piece = platform::Midi_Read(c.file);
        ASSERT_TRUE(piece.ok) << piece.error;
        EXPECT_NEAR(double(piece.ms), double(c.ms), 2.0);
        Render heard = play(piece.clean, 1500);
        EXPECT_GT(heard.peak, 2000) << "reported as playing, it must be heard";
    }
}

TEST_F(RealSynth, TheCleanCopyKeepsWhatTheFileMeant) {
    platform::MidiPiece loud = platform::Midi_Read(smf(0, 480, {chord(200)}));
    ASSERT_TRUE(loud.ok);
    EXPECT_EQ(loud.clamped, 3);
    EXPECT_EQ(loud.clean, platform::Midi_Read(smf(0, 480, {chord(127)})).clean) << "200 is played as 127";
    platform::MidiPiece f7 = platform::Midi_Read(outside_piece("f7_packets.mid"));
    EXPECT_EQ(f7.dropped, 2);
    platform::MidiPiece many = platform::Midi_Read(outside_piece("tracks_130.mid"));
    EXPECT_EQ(many.tracks, 130);
    EXPECT_EQ(platform::Midi_Read(many.clean).tracks, 1) << "the synthesiser gets one track";
}

TEST_F(RealSynth, LoudPiecesDoNotClip) {
    // Sixteen channels of ten notes each at full velocity: far beyond a full-scale sum.
    Track t;
    for (int ch = 0; ch < 16; ++ch) {
        if (ch == 9) continue;
        t.ev(0, raw({0xC0 | ch, 30}));
        t.ev(0, raw({0xB0 | ch, 7, 127}));
        for (int k = 0; k < 10; ++k) t.ev(0, raw({0x90 | ch, 36 + 3 * k + ch, 127}));
    }
    t.end(960);
    Render heard = play(platform::Midi_Read(smf(0, 480, {t})).clean, 1000);
    EXPECT_GT(heard.peak, 8000);
    EXPECT_EQ(heard.clipped, 0);
}
