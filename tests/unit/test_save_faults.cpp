// A save never destroys the previous one, and a load of a bad file changes nothing: broken
// saves of every kind, saves cut at every boundary of the four parts or with a text count that
// runs past the end, and the write faults of a full disk and an unwritable folder.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "options/options.h"
#include "platform/files_lock.h"
#include "platform/files_write.h"
#include "readonly_folder.h"
#include "test_save_support.h"
#include "core/status_record.h"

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
    struct Case {
        const char* what;
        std::string bytes;
        const char* field = "";
    } cases[] = {
        {"truncated by one byte", good.substr(0, good.size() - 1)},
        {"truncated inside the heroine", good.substr(0, 60)},
        {"a string count running past the end", std::string("\0\0\0\0\xFF\xFF", 6) + "short"},
        {"empty", ""},
        {"random bytes", noise},
        {"an auto-map cell of 2", with_byte(good, part12 + 5, 2), "AutoMap(5,0,0)"},
        {"a walking speed of 7", good.substr(0, good.size() - 4) + fixture::le32(7), "WalkSpeed"},
        {"a floor without a map", with_byte(good, savefix::Known_Part1().size() + 16, 99), "GameProgress.Floor"},
        // InputLock (after five Longs, "001 002 " and nine Longs): the map would refuse every key.
        {"an input lock of 4", with_long(good, input_lock, 4), "GameProgress.InputLock"},
        {"an input lock of -1", with_long(good, input_lock, -1), "GameProgress.InputLock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_load_refused(c.bytes, c.field);
        EXPECT_FALSE(ConfigWaku->Visible);
    }
}

struct Broken {
    std::string what;
    std::string bytes;
};

// Where each text's 2-byte count sits in the known save (the known state's texts: the name,
// the skill list, the empty immune list, the stored skill's name and empty description, and
// the floor's enemy list).
struct CountField {
    const char* name;
    size_t at;
    int count;
};

std::vector<CountField> count_fields() {
    const size_t name = 4;
    const size_t skills = name + 2 + savefix::kJeanne.size() + 19 * 4;
    const size_t immune = skills + 2 + 8;
    const size_t skill_name = immune + 2 + 4;
    const size_t description = skill_name + 2 + savefix::kHi.size() + 3 * 4;
    const size_t enemies = savefix::Known_Part1().size() + 5 * 4;
    return {{"Name", name, int(savefix::kJeanne.size())}, {"SkillList", skills, 8}, {"ImmuneList", immune, 0},
            {"Waza.Name", skill_name, int(savefix::kHi.size())}, {"Waza.Description", description, 0},
            {"FloorEnemies", enemies, 8}};
}

std::string with_count(std::string bytes, size_t at, int count) {
    bytes[at] = char(count & 0xFF);
    bytes[at + 1] = char((count >> 8) & 0xFF);
    return bytes;
}

std::vector<Broken> broken_saves() {
    const std::string good = savefix::Known_Save();
    const size_t p1 = savefix::Known_Part1().size();
    const size_t p2 = p1 + savefix::Known_Part2().size();
    const size_t p3 = p2 + savefix::Known_Part3().size();
    std::vector<Broken> cases;
    struct Cut { const char* where; size_t length; } cuts[] = {
        {"in the first count", 5},           {"one byte before the end of the heroine", p1 - 1},
        {"at the end of the heroine", p1},   {"one byte into the progress", p1 + 1},
        {"inside the progress", p1 + 30},    {"one byte before the end of the progress", p2 - 1},
        {"at the end of the progress", p2},  {"one byte into the auto-map", p2 + 1},
        {"inside the auto-map", p2 + 50000}, {"one byte before the end of the auto-map", p3 - 1},
        {"at the end of the auto-map", p3},  {"inside the walking speed", p3 + 2},
    };
    for (const Cut& c : cuts) cases.push_back({std::string("cut ") + c.where, good.substr(0, c.length)});
    for (const CountField& f : count_fields()) {
        // A count reaching one byte past the end of the file, and the largest count there is.
        size_t past_end = good.size() - (f.at + 2) + 1;
        cases.push_back({std::string("the ") + f.name + " count one past the end", with_count(good, f.at, int(past_end))});
        cases.push_back({std::string("the ") + f.name + " count 65535", with_count(good, f.at, 0xFFFF)});
        // The same text in a file cut right after its count.
        cases.push_back({std::string("cut after the ") + f.name + " count", good.substr(0, f.at + 2)});
    }
    return cases;
}

TEST_F(SaveTest, TheCountFieldsSitWhereTheLayoutPutsThem) {
    const std::string good = savefix::Known_Save();
    for (const CountField& f : count_fields()) {
        int stored = static_cast<unsigned char>(good[f.at]) | (static_cast<unsigned char>(good[f.at + 1]) << 8);
        EXPECT_EQ(stored, f.count) << f.name;
    }
}

TEST_F(SaveTest, CutOrOverlongSavesAreRefusedAndChangeNothing) {
    folder->write("savedata.svd", savefix::Known_Save());
    player->texts.clear();
    Load_Game();
    ASSERT_EQ(player->texts.back(), "ろ～どかんりょう！") << "the unbroken save loads";
    for (const Broken& c : broken_saves()) {
        SCOPED_TRACE(c.what);
        expect_load_refused(c.bytes);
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
    void TearDown() override {
        platform::Set_File_Fault({});
        platform::Release_Folders();
        SaveTest::TearDown();
    }
    void expect_old_save_kept(const std::vector<std::string>& boxes = {"せ～ぶしてもいいですか？", kWriteError}) {
        EXPECT_EQ(player->texts, boxes);
        EXPECT_EQ(save_bytes(), old_save);
        EXPECT_EQ(Chara[0].Money, 999999) << "saving changes nothing in memory";
        for (const auto& e : fs::directory_iterator(folder->dir))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos)
                << "a temporary is left: " << e.path();
    }
};

TEST_F(WriteFault, AFullDiskKeepsTheOldSave) {
    // Every write runs out of room, as on /dev/full (the fault test fills a real small disk).
    platform::Set_File_Fault(
        [](platform::FileStep step, const std::string&) { return step == platform::FileStep::Write ? ENOSPC : 0; });
    Save_Game();
    expect_old_save_kept();
}

TEST_F(WriteFault, AFailedRenameKeepsTheOldSave) {
    platform::Set_File_Fault(
        [](platform::FileStep step, const std::string&) { return step == platform::FileStep::Rename ? EIO : 0; });
    Save_Game();
    expect_old_save_kept();
}

TEST_F(WriteFault, AFolderInTheSavesPlaceIsLeftAsItIs) {
    fs::remove(folder->dir / "savedata.svd");
    fs::create_directories(folder->dir / "savedata.svd" / "inside");
    Save_Game();
    EXPECT_EQ(player->texts, (std::vector<std::string>{"せ～ぶしてもいいですか？", kWriteError}));
    EXPECT_TRUE(fs::is_directory(folder->dir / "savedata.svd" / "inside"));
}

TEST_F(WriteFault, AReadOnlyFolderKeepsTheOldSave) {
    fixture::ReadOnlyFolder read_only(folder->dir);  // holds for root too
    if (!read_only.ok()) GTEST_SKIP() << read_only.why_not();
    SCOPED_TRACE("made read-only by " + read_only.how());
    Save_Game();
    expect_old_save_kept();
}

// A second game in the folder: it says so, asks nothing and writes nothing, until the first
// one has ended.
TEST_F(WriteFault, AnotherGameInTheFolderKeepsThisOneFromSaving) {
    platform::Release_Folders();
    int other_game = ::open((folder->dir / ".veldran.lock").c_str(), O_RDONLY | O_CREAT, 0644);
    ASSERT_EQ(::flock(other_game, LOCK_EX | LOCK_NB), 0);
    Save_Game();
    expect_old_save_kept({"ほかの VELDRAN が同じフォルダで動いているので、せ～ぶできません。"});
    ::close(other_game);
    player->texts.clear();
    Save_Game();
    EXPECT_EQ(player->texts, (std::vector<std::string>{"せ～ぶしてもいいですか？", "せ～ぶかんりょう！"}));
    EXPECT_NE(save_bytes(), old_save);
}

}  // namespace
