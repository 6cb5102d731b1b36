// Reading the music and effect files: MIDI playing length through the tempo map, and RIFF
// WAVE images (8-bit PCM and MPEG Layer-3 inside RIFF) decoded for the mixer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "fixtures/sound/smf_builder.h"
#include "persist_fixture.h"
#include "platform/files.h"
#include "platform/media/midi_file.h"
#include "platform/resources.h"
#include "platform/media/wave.h"

using fixture::Track;
using fixture::smf;

namespace {

// Finds the fixture next to this source file through __FILE__, so the working directory does not
// matter. A file that cannot be opened gives an empty string and no error, so a caller has to
// check for that.
std::string fixture_file(const std::string& name) {
    std::string here = __FILE__;
    std::ifstream f(here.substr(0, here.rfind('/')) + "/../fixtures/sound/" + name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace

// Without a tempo event a beat lasts 500 ms, so 960 ticks at 480 a beat make 1000 ms. With the
// tempo doubled after the first beat the sum is 500 + 250 = 750. In format 1 the longest track
// counts: 192 + 96 = 288 ticks are three beats of 96, at one second each 3000 ms.
TEST(MidiRead, FollowsTheTempoMapToTheEndOfTheLongestTrack) {
    // The length byte 3 counts the bytes after it, including the closing 0xF7. A reader that
    // skipped too few or too many would take the next event from the wrong place.
    const std::string sysex = std::string{char(0xF0), char(3), char(0x7E), char(0x7F), char(0xF7)};
    // In the SMPTE case the high byte 0xE7 is -25 as a signed byte and the low byte 0x28 is 40, so
    // a second has 1000 ticks whatever the tempo. The four-byte delta is multiplied in 64 bits
    // because 268435455 x 500 does not fit in 32.
    struct Case {
        const char* what;
        std::string file;
        uint32_t ms;
        uint64_t ticks;
    } cases[] = {
        {"one beat of notes and a beat of rest at 120 bpm", smf(0, 480, {Track().note(0, 60, 480).end(480)}), 1000, 960},
        {"a tempo change halfway", smf(0, 480, {Track().tempo(0, 500000).note(0, 60, 480).tempo(0, 250000).end(480)}), 750, 960},
        {"the tempo track of format 1 steers the other tracks",
         smf(1, 96, {Track().tempo(0, 1000000).end(0), Track().note(0, 60, 96).end(0), Track().note(0, 64, 192).end(96)}),
         3000, 288},
        {"a tempo change at the end does not count", smf(1, 100, {Track().tempo(100, 250000).end(0), Track().end(100)}), 500, 100},
        {"system exclusive and unknown meta events are skipped",
         smf(0, 480, {Track().ev(0, sysex).ev(0, std::string{char(0xFF), char(0x01), char(2), 'h', 'i'}).note(0, 60, 480).end(0)}),
         500, 480},
        {"program change and channel pressure have one data byte",
         smf(0, 480, {Track().ev(0, std::string{char(0xC0), char(5)}).ev(0, std::string{char(0xD0), char(9)}).note(480, 60, 480).end(0)}),
         1000, 960},
        {"SMPTE time: 25 frames of 40 ticks", smf(0, 0xE728, {Track().note(0, 60, 1000).end(1000)}), 2000, 2000},
        {"a long delta takes four bytes", smf(0, 480, {Track().end(0x0FFFFFFF)}), uint32_t(uint64_t(0x0FFFFFFF) * 500 / 480), 0x0FFFFFFF},
    };
    for (const Case& c : cases) {
        platform::MidiPiece m = platform::Midi_Read(c.file);
        ASSERT_TRUE(m.ok) << c.what << ": " << m.error;
        EXPECT_EQ(m.ms, c.ms) << c.what;
        EXPECT_EQ(m.ticks, c.ticks) << c.what;
    }
}

TEST(MidiRead, UnknownChunksAreSkipped) {
    std::string file = smf(0, 480, {Track().note(0, 60, 480).end(0)});
    std::string extra = "XTRA" + fixture::be(3, 4) + "abc";
    // The header chunk takes 14 bytes: four of name, four of length and six of data. The extra
    // chunk therefore lands between it and the track. Its three data bytes have no padding after
    // them, since MIDI chunks, unlike RIFF chunks, are not padded to an even size.
    file.insert(14, extra);
    platform::MidiPiece m = platform::Midi_Read(file);
    ASSERT_TRUE(m.ok) << m.error;
    EXPECT_EQ(m.ms, 500u);
}

// Each file is broken in one way, and the reason must name that fault, so a file refused for
// something else still fails the test.
TEST(MidiRead, RefusesBrokenFilesWithAReason) {
    std::string good = smf(0, 480, {Track().note(0, 60, 480).end(0)});
    // The track's length field still counts the two bytes that are cut off here.
    std::string cut_track = good.substr(0, good.size() - 2);
    std::string track_len_lies = good;
    // After 14 bytes of header and four of chunk name, the big-endian track length fills bytes 18
    // to 21, so this changes its lowest byte.
    track_len_lies[21] = char(0x40);  // the track claims more bytes than the file holds
    Track five_byte_delta;
    // A set top bit means that another byte of the delta follows. Five such bytes go past the
    // format's limit of four, so the reader must stop instead of taking the final zero as the end
    // of the number. The bytes are written directly into the track.
    five_byte_delta.bytes = std::string(5, char(0x81)) + '\0';
    // The cut-off event is a note-on with one of its two data bytes. In the bad SMPTE case 0xEE is
    // -18, which is no frame rate of the standard. The last row replaces byte 11, the low byte of
    // the track count, so the header announces two tracks and the file holds one.
    struct Case {
        const char* what;
        std::string file;
        const char* reason;
    } cases[] = {
        {"empty", "", "not a MIDI file"},
        {"a WAVE file", fixture::riff({{"fmt ", fixture::fmt_pcm(1, 8000, 8)}}), "not a MIDI file"},
        {"header only", good.substr(0, 14), "no tracks"},
        {"cut inside the track chunk", cut_track, "past the end"},
        {"a track length that lies", track_len_lies, "past the end"},
        {"a data byte before any status", smf(0, 480, {Track().ev(0, std::string{char(60), char(100)}).end(0)}), "without a status"},
        {"an event cut off", smf(0, 480, {Track().ev(0, std::string{char(0x90), char(60)})}), "cut off"},
        {"format 2", smf(2, 480, {Track().end(0)}), "format 2"},
        {"no time division", smf(0, 0, {Track().end(0)}), "division"},
        {"bad SMPTE rate", smf(0, 0xEE28, {Track().end(0)}), "SMPTE"},
        {"a delta of five bytes", smf(0, 480, {five_byte_delta}), "cut off"},
        {"a real-time status byte", smf(0, 480, {Track().ev(0, std::string{char(0xF8)}).end(0)}), "not allowed"},
        {"fewer tracks than the header says", good.substr(0, 11) + char(2) + good.substr(12), "fewer tracks"},
    };
    for (const Case& c : cases) {
        platform::MidiPiece m = platform::Midi_Read(c.file);
        EXPECT_FALSE(m.ok) << c.what;
        EXPECT_NE(m.error.find(c.reason), std::string::npos) << c.what << ": " << m.error;
    }
}

TEST(MidiRead, TheGamesPiecesLastHalfAMinuteToTwoMinutes) {
    fixture::Use_Game_Folder();
    for (int i = 0; i < 10; ++i) {
        std::string path = platform::Program_Path("bgm" + std::to_string(i) + ".mid");
        auto bytes = platform::Read_File(path);
        // This has to stop the test, because the bytes are dereferenced two lines further on.
        ASSERT_TRUE(bytes) << path;
        platform::MidiPiece m = platform::Midi_Read(*bytes);
        ASSERT_TRUE(m.ok) << path << ": " << m.error;
        EXPECT_GE(m.ms, 30000u) << path;
        EXPECT_LE(m.ms, 120000u) << path;
    }
}

TEST(Wave, DecodesPcmToSixteenBits) {
    // 8-bit samples are unsigned with silence at 0x80. Each becomes (value - 128) x 256: 0x80
    // gives 0, 0xFF gives 32512 and 0x00 gives -32768.
    std::string mono8 = fixture::riff({{"fmt ", fixture::fmt_pcm(1, 8000, 8)}, {"data", std::string{char(0x80), char(0xFF), char(0x00)}}});
    platform::Pcm16 pcm;
    std::string error;
    ASSERT_TRUE(platform::Decode_Wave(mono8, pcm, error)) << error;
    EXPECT_EQ(pcm.rate, 8000);
    EXPECT_EQ(pcm.channels, 1);
    EXPECT_EQ(pcm.samples, (std::vector<int16_t>{0, 127 * 256, -32768}));

    // A stereo frame of 16-bit samples takes four bytes, so the five bytes of data hold one frame
    // and a stray byte. 0xFFFE read as a signed value is -2.
    std::string stereo16 = fixture::riff({{"fmt ", fixture::fmt_pcm(2, 22050, 16)},
                                          {"LIST", "odd"},  // an odd chunk is padded to an even size
                                          {"data", fixture::le(0x1234, 2) + fixture::le(0xFFFE, 2) + "x"}});
    // The same pcm is used again, so this also shows that a decode replaces the earlier samples
    // and does not append to them.
    ASSERT_TRUE(platform::Decode_Wave(stereo16, pcm, error)) << error;
    EXPECT_EQ(pcm.channels, 2);
    EXPECT_EQ(pcm.samples, (std::vector<int16_t>{0x1234, -2}));  // the stray byte is dropped
}

TEST(Wave, KnowsHowLongAnEffectPlays) {
    platform::Pcm16 pcm;
    std::string error;
    // 8000 bytes of silence in 8-bit mono are 8000 samples, one second at this rate.
    std::string one_second = fixture::riff({{"fmt ", fixture::fmt_pcm(1, 8000, 8)}, {"data", std::string(8000, char(0x80))}});
    ASSERT_TRUE(platform::Decode_Wave(one_second, pcm, error)) << error;
    EXPECT_EQ(pcm.ms(), 1000u);
}

TEST(Wave, DecodesMpegLayer3InsideRiff) {
    std::string image = fixture_file("layer3_tone.wav");
    ASSERT_FALSE(image.empty()) << "tests/fixtures/sound/layer3_tone.wav is missing";
    platform::WaveFormat f;
    std::string error;
    ASSERT_TRUE(platform::Parse_Wave(image, f, error)) << error;
    EXPECT_EQ(f.tag, platform::kWaveMpegLayer3);

    platform::Pcm16 pcm;
    ASSERT_TRUE(platform::Decode_Wave(image, pcm, error)) << error;
    EXPECT_EQ(pcm.rate, 24000);
    EXPECT_EQ(pcm.channels, 2);
    // All of the 0.3 s tone, plus at most the codec's delay and padding (three 24 ms frames).
    EXPECT_GE(pcm.ms(), 300u);
    // At 24000 Hz a Layer-3 frame holds 576 samples, which is 24 ms, so the bound is 300 + 3 x 24
    // = 372.
    EXPECT_LE(pcm.ms(), 372u);
    int peak = 0;
    for (int16_t s : pcm.samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 6000);  // the tone (amplitude 12000) survives the codec

    // Cut in the middle of a frame: the whole frames still play.
    platform::Pcm16 cut;
    // Shortening the file is not enough: the RIFF size and the data chunk's size must shrink with
    // it, or the data chunk would reach past the end and the image would be refused before a frame
    // is decoded.
    std::string half = image.substr(0, image.size() - 300);
    // The RIFF size leaves out the first eight bytes, the name and the size field itself. Taking
    // the same 300 off the data size relies on the data chunk being the last one in the fixture.
    uint32_t size = uint32_t(half.size() - 8), data_size = uint32_t(f.data.size() - 300);
    half.replace(4, 4, fixture::le(size, 4));
    // f.data points into image, so the difference is the offset of the samples, and the chunk's
    // size sits in the four bytes before them. The offset holds for the copy too because only its
    // tail was cut; image itself must stay unchanged while f is in use.
    half.replace(size_t(f.data.data() - image.data()) - 4, 4, fixture::le(data_size, 4));
    ASSERT_TRUE(platform::Decode_Wave(half, cut, error)) << error;
    EXPECT_LT(cut.samples.size(), pcm.samples.size());
    EXPECT_GT(cut.samples.size(), 0u);
}

// These are the fourteen effects that Play_Se knows as 0 to 13. Only 113 is stereo at 24000 Hz;
// the others are mono at 8000 Hz.
TEST(Wave, TheGamesEffectsDecode) {
    for (int id = 101; id <= 114; ++id) {
        std::string_view image = platform::Resource_Wave(id);
        ASSERT_FALSE(image.empty()) << "WAVE resource " << id;
        platform::Pcm16 pcm;
        std::string error;
        ASSERT_TRUE(platform::Decode_Wave(image, pcm, error)) << id << ": " << error;
        EXPECT_EQ(pcm.rate, id == 113 ? 24000 : 8000) << id;
        EXPECT_EQ(pcm.channels, id == 113 ? 2 : 1) << id;
        EXPECT_GT(pcm.ms(), 10u) << id;
    }
}

// The format chunk is little-endian, so byte 0 is the low byte of the format tag and byte 2 that
// of the channel count. Tag 3 is floating point and 85 is MPEG Layer-3. The noise of 0x11 bytes
// contains no frame sync, so a correct tag alone does not get an image accepted.
TEST(Wave, RefusesWhatTheMixerCannotPlay) {
    std::string pcm8 = fixture::fmt_pcm(1, 8000, 8);
    std::string float32 = pcm8;
    float32[0] = 3;
    std::string layer3 = pcm8;
    layer3[0] = 85;
    std::string no_channels = pcm8;
    no_channels[2] = 0;
    struct Case {
        const char* what;
        std::string image;
        const char* reason;
    } cases[] = {
        {"empty", "", "not a RIFF WAVE"},
        {"a MIDI file", smf(0, 480, {Track().end(0)}), "not a RIFF WAVE"},
        {"no fmt chunk", fixture::riff({{"data", "abc"}}), "no fmt"},
        {"no data chunk", fixture::riff({{"fmt ", pcm8}}), "no data"},
        {"a short fmt chunk", fixture::riff({{"fmt ", pcm8.substr(0, 10)}, {"data", "a"}}), "too short"},
        {"a chunk past the end", fixture::riff({{"fmt ", pcm8}, {"data", "abcd"}}).substr(0, 46), "past the end"},
        {"float samples", fixture::riff({{"fmt ", float32}, {"data", "abcd"}}), "format tag 3"},
        {"24-bit PCM", fixture::riff({{"fmt ", fixture::fmt_pcm(1, 8000, 24)}, {"data", "abc"}}), "24-bit"},
        {"no channels", fixture::riff({{"fmt ", no_channels}, {"data", "abc"}}), "channels"},
        {"Layer-3 tag over noise", fixture::riff({{"fmt ", layer3}, {"data", std::string(400, char(0x11))}}), "MPEG"},
    };
    // Each case gets a fresh error string, so a reason left by the row before cannot satisfy the
    // search.
    for (const Case& c : cases) {
        platform::Pcm16 out;
        std::string error;
        EXPECT_FALSE(platform::Decode_Wave(c.image, out, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}
