// Broken save files, cut at every boundary of the four parts or with a text count that runs
// past the end: the load refuses them with the read error and nothing in the game changes.
#include <string>
#include <vector>

#include "test_save_support.h"

namespace {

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
        int stored = (unsigned char)good[f.at] | ((unsigned char)good[f.at + 1] << 8);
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

}  // namespace
