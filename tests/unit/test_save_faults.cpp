// A save never destroys the previous one, and a load of a bad file changes nothing.
#include <unistd.h>

#include <filesystem>
#include <random>

#include "options/options.h"
#include "readonly_folder.h"
#include "test_save_support.h"

namespace fs = std::filesystem;

namespace {

const std::string kWriteError = "書き込みエラーです！";

std::string with_byte(std::string bytes, size_t at, char value) {
    bytes[at] = value;
    return bytes;
}

std::string with_long(std::string bytes, size_t at, int32_t value) {
    return bytes.replace(at, 4, fixture::le32(value));
}

TEST_F(SaveTest, BadFilesAreRefusedWithTheReadErrorAndChangeNothing) {
    const std::string good = savefix::Known_Save();
    const size_t part12 = savefix::Known_Part1().size() + savefix::Known_Part2().size();
    const size_t input_lock = savefix::Known_Part1().size() + 20 + 10 + 36;
    std::mt19937 random_bytes(8);
    std::string noise(good.size(), '\0');
    for (char& c : noise) c = char(random_bytes() & 0xFF);
    struct Case { const char* what; std::string bytes; } cases[] = {
        {"truncated by one byte", good.substr(0, good.size() - 1)},
        {"truncated inside the heroine", good.substr(0, 60)},
        {"a string count running past the end", std::string("\0\0\0\0\xFF\xFF", 6) + "short"},
        {"empty", ""},
        {"random bytes", noise},
        {"an auto-map cell of 2", with_byte(good, part12 + 5, 2)},
        {"a walking speed of 7", good.substr(0, good.size() - 4) + fixture::le32(7)},
        {"a floor without a map", with_byte(good, savefix::Known_Part1().size() + 16, 99)},
        // InputLock (after five Longs, "001 002 " and nine Longs): the map would refuse every key.
        {"an input lock of 4", with_long(good, input_lock, 4)},
        {"an input lock of -1", with_long(good, input_lock, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_load_refused(c.bytes);
        EXPECT_FALSE(ConfigWaku->Visible);
    }
}

struct WriteFault : SaveTest {
    const std::string old_save = savefix::Known_Save();
    void SetUp() override {
        SaveTest::SetUp();
        folder->write("savedata.svd", old_save);
        savefix::Set_Known_State();
        Chara[0].Money = 999999;  // a different save, which must not arrive
    }
    void expect_old_save_kept() {
        EXPECT_EQ(player->texts, (std::vector<std::string>{"せ～ぶしてもいいですか？", kWriteError}));
        EXPECT_EQ(save_bytes(), old_save);
        EXPECT_EQ(Chara[0].Money, 999999) << "saving changes nothing in memory";
    }
};

TEST_F(WriteFault, AFullDiskKeepsTheOldSave) {
    fs::create_symlink("/dev/full", folder->dir / "savedata.svd.tmp");  // every write runs out of room
    ASSERT_EQ(Save_File_Name() + ".tmp", Save_Temp_File_Name());
    Save_Game();
    expect_old_save_kept();
    EXPECT_FALSE(fs::is_symlink(folder->dir / "savedata.svd.tmp")) << "the failed temporary file is removed";
}

TEST_F(WriteFault, AnUnwritableTemporaryKeepsTheOldSave) {
    fs::create_directory(folder->dir / "savedata.svd.tmp");
    Save_Game();
    expect_old_save_kept();
}

TEST_F(WriteFault, AReadOnlyFolderKeepsTheOldSave) {
    fixture::ReadOnlyFolder read_only(folder->dir);  // holds for root too
    if (!read_only.ok()) GTEST_SKIP() << read_only.why_not();
    SCOPED_TRACE("made read-only by " + read_only.how());
    Save_Game();
    expect_old_save_kept();
}

}  // namespace
