// The autoplayer's report: which enemy a battle log names as beaten, and the report's tables.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "autoplay/report.h"

namespace {

// The report line starting with `first`, its columns joined by single blanks.
std::string line_of(const std::string& text, const std::string& first) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word, joined;
        while (words >> word) joined += (joined.empty() ? "" : " ") + word;
        // The blank after `first` makes it match a whole column: "2" finds the row of floor 2 and
        // not a line that starts with "24".
        if (joined.rfind(first + " ", 0) == 0) return joined;
    }
    return {};
}

}  // namespace

TEST(AutoplayReport, BeatenEnemyNameComesFromTheVictoryLine) {
    struct Case { const char* log; const char* name; };
    // In the first log the name stands twice on one line, and the answer must begin after the
    // damage sentence's "！" rather than at the start of the line. In the second it must begin
    // after the line break. A log without the victory words gives an empty name.
    const Case cases[] = {
        {"大臣に 319ポイントあたえた！大臣をやっつけた！！", "大臣"},
        {"れんぞくこうげき！！\r\nグレイト王をやっつけた！！\r\n1000ポイント", "グレイト王"},
        {"兵隊長をやっつけた！！", "兵隊長"},
        {"ヒロインは力尽きた……", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Beaten_Enemy_Name(c.log), c.name) << c.log;
}

TEST(AutoplayReport, TextListsFloorsTotalsAndEveryGuardianFight) {
    AutoplayReport r;
    r.seed = 7;
    r.floors[1] = {true, 1, 3, 9, 1, 0, 50, 20, 1, 8.0};
    r.floors[2] = {true, 4, 9, 15, 0, 2, 120, 40, 2, 10.5};
    r.boss_turns_min = 5;
    r.boss_turns_max = 12;
    r.final_level = 9;
    r.guardian_fights = {{1, "兵隊長", 3, 5}, {2, "手の力の人", 9, 12}};
    std::string text = r.text();
    EXPECT_NE(text.find("autoplay report, seed 7"), std::string::npos);
    EXPECT_EQ(line_of(text, "2"), "2 4 9 15 0 2 120 40 2 10.5") << text;
    // The two level columns have no total, so the row goes straight to the battles: 9 + 15 = 24,
    // then 1 + 0, 0 + 2, 50 + 120 = 170, 20 + 40 = 60, 1 + 2 = 3 and 8.0 + 10.5 = 18.5.
    EXPECT_EQ(line_of(text, "total"), "total 24 1 2 170 60 3 18.5") << text;
    EXPECT_NE(text.find("guardian fights lasted 5 to 12 turns"), std::string::npos);
    EXPECT_NE(text.find("    2  手の力の人  9  12\n"), std::string::npos) << text;
    EXPECT_EQ(r.total_battles(), 24);
    std::string csv = r.csv();
    // The row leads with seed 7 and floor 2, then carries the same figures as the text.
    EXPECT_NE(csv.find("7,2,4,9,15,0,2,120,40,2,10.5\n"), std::string::npos) << csv;
    EXPECT_EQ(csv.find("7,3,"), std::string::npos);  // floors never reached are left out
}

// --report FILE: a missing folder is made, a place that cannot hold the files is refused
// before the run (with the reason), and an old report stays until the new one is written.
TEST(AutoplayReport, ItsFolderIsMadeOrTheRunRefusedBeforePlay) {
    namespace fs = std::filesystem;
    // The process id keeps test programs that run at the same time apart; remove_all then clears
    // what an earlier process with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("veldran_report_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "plain") << "a file, not a folder";
    std::ofstream(dir / "old.txt") << "the last report";

    const std::string deep = (dir / "runs" / "seed 3" / "report.txt").string();
    std::string why;
    ASSERT_TRUE(Prepare_Report_Files(deep, why)) << why;
    // The CSV is there before anything has been reported: preparing creates it along with the
    // folders, so a place that cannot hold it shows up early.
    EXPECT_TRUE(fs::is_regular_file(dir / "runs" / "seed 3" / "report.csv"));
    AutoplayReport r;
    r.seed = 3;
    ASSERT_TRUE(Write_Report_Files(deep, r, why)) << why;
    std::ifstream written(deep);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), r.text());

    const std::string old = (dir / "old.txt").string();
    ASSERT_TRUE(Prepare_Report_Files(old, why)) << why;
    // Preparing must open an existing report without truncating it, or a run that breaks off would
    // cost the player the last one.
    std::ifstream kept(old);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the last report");

    // "plain" is a file, so no folder can be made under that name, and the system's own error text
    // has to reach `why`.
    EXPECT_FALSE(Prepare_Report_Files((dir / "plain" / "report.txt").string(), why));
    EXPECT_NE(why.find("Not a directory"), std::string::npos) << why;
    fs::remove_all(dir);
}

// Only an extension of the last path component is replaced. The dot in "out.d" belongs to a
// folder, so "out.d/report" gets ".csv" added and does not become "out.csv".
TEST(AutoplayReport, TheCsvLiesBesideTheText) {
    EXPECT_EQ(Report_Csv_Name("out/report.txt"), "out/report.csv");
    EXPECT_EQ(Report_Csv_Name("out/report"), "out/report.csv");
    EXPECT_EQ(Report_Csv_Name("out.d/report"), "out.d/report.csv");
}
