// Inputs the fuzzers of fuzz/ found, each fed again exactly as it was found (the files lie in
// fuzz/regressions/), with the sound result each must now have.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>

#include "persist/save_image.h"
#include "persist/save_check.h"
#include "persist/save_load.h"
#include "platform/media/midi_file.h"
#include "platform/media/wave.h"
#include "test_save_support.h"
#include "core/auto_map.h"
#include "core/progress_record.h"

namespace {

std::string found_input(const std::string& name) {
    std::string here = __FILE__;
    std::ifstream f(here.substr(0, here.rfind('/')) + "/../../fuzz/regressions/" + name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The save file the save harness makes of its input: an even first byte means the file
// itself follows; an odd one means the heroine and progress parts, to which the harness
// appends a clean auto-map and the walking speed 10.
std::string save_file_of(const std::string& input) {
    std::string file = input.substr(1);
    if (input[0] & 1) file += std::string(kAutoMapSize, '\0') + fixture::le32(10);
    return file;
}

// Saves no game can write: each must be refused with the read error naming a field, and
// change nothing.
TEST_F(SaveTest, FoundSavesAreRefusedAndChangeNothing) {
    const char* const cases[] = {
        // ViewY, TileSize and ViewSpan far out: the map view's pixel sums overflowed.
        "save_load_view_fields.bin",
    };
    for (const char* name : cases) {
        SCOPED_TRACE(name);
        std::string input = found_input(name);
        ASSERT_FALSE(input.empty()) << "fuzz/regressions/" << name << " is missing";
        std::string file = save_file_of(input);
        SaveImage image;
        std::string why;
        ASSERT_TRUE(Decode_Save(file, image, why)) << why;
        SaveFault fault = Check_Save(image, Game_Floor_Facts());
        EXPECT_TRUE(fault);

        savefix::Set_Known_State();
        const std::string before = state_now();
        folder->write("savedata.svd", file);
        player->texts.clear();
        Load_Game();
        EXPECT_EQ(state_now(), before);
        EXPECT_EQ(player->texts, (std::vector<std::string>{"ろ～どしてもいいですか？", Refusal_Text(fault)}));
    }
}

// The same for the position the view is drawn around: a cell off the floor's 100 x 100 cells
// is refused before a sum with it can overflow.
TEST_F(SaveTest, AHeroineOffHerFloorIsRefused) {
    for (int32_t v : {-1, 100, INT32_MAX, INT32_MIN}) {
        SCOPED_TRACE(v);
        for (int32_t GameProgressRecord::*axis : {&GameProgressRecord::PosX, &GameProgressRecord::PosY}) {
            savefix::Set_Known_State();
            GameProgress.*axis = v;
            std::string file;
            ASSERT_TRUE(Encode_Save(file));
            SaveImage image;
            std::string why;
            ASSERT_TRUE(Decode_Save(file, image, why)) << why;
            EXPECT_EQ(Check_Save(image, Game_Floor_Facts()).field,
                      axis == &GameProgressRecord::PosX ? "GameProgress.PosX" : "GameProgress.PosY");
        }
    }
}

// The layer-3 sound effect's first decoder read gives no samples; copying those none must
// not touch the still empty sample buffer (the sanitizer build reports it otherwise).
TEST(FoundWaves, ALayer3ReadWithoutSamplesCopiesNothing) {
    std::string image = found_input("wave_layer3_empty_read.wav");
    ASSERT_FALSE(image.empty()) << "fuzz/regressions/wave_layer3_empty_read.wav is missing";
    platform::Pcm16 pcm;
    std::string error;
    ASSERT_TRUE(platform::Decode_Wave(image, pcm, error)) << error;
    EXPECT_EQ(pcm.channels, 2);
    EXPECT_EQ(pcm.rate, 24000);
    EXPECT_GT(pcm.ms(), 100u);
}

// A piece of a few hundred million ticks at 16 s a quarter lasts longer than 2^32 ms: its
// length is held at the 32-bit ceiling, and its clean copy says the same (the harness's own
// check once wrapped when it added its slack to that ceiling).
TEST(FoundMidi, ALengthAtItsCeilingStaysThereInTheCleanCopy) {
    std::string smf = found_input("midi_length_at_its_ceiling.mid");
    ASSERT_FALSE(smf.empty()) << "fuzz/regressions/midi_length_at_its_ceiling.mid is missing";
    platform::MidiPiece piece = platform::Midi_Read(smf);
    ASSERT_TRUE(piece.ok) << piece.error;
    EXPECT_EQ(piece.ms, UINT32_MAX);
    platform::MidiPiece again = platform::Midi_Read(piece.clean);
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_EQ(again.ticks, piece.ticks);
    EXPECT_EQ(again.ms, UINT32_MAX);
    EXPECT_EQ(again.clean, piece.clean);
}

}  // namespace
