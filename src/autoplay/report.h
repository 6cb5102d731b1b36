#pragma once
// What the autoplayer measured, per floor and in total.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct FloorReport {
    bool reached = false;
    int level_on_arrival = 0;
    int level_at_guardian = 0;  // level when the floor's guardian scene first played
    int battles = 0;
    int defeats = 0;
    int escapes = 0;
    int64_t money_earned = 0;
    int64_t money_spent = 0;
    int purchases = 0;
    double minutes = 0;         // virtual minutes played on the floor
};

// One won scene battle: a floor's guardian or one of the last floor's chain.
struct GuardianFight {
    int floor = 0;
    std::string enemy;  // the name the victory message gave
    int level = 0;
    int turns = 0;
};

struct AutoplayReport {
    uint64_t seed = 0;
    std::array<FloorReport, 10> floors{};  // index = floor 1..9
    int boss_turns_min = 0, boss_turns_max = 0;
    std::vector<GuardianFight> guardian_fights;  // in the order they were won
    int final_level = 0;

    int total_battles() const;
    std::string text() const;
    std::string csv() const;
};

// The enemy a battle's messages say was beaten ("<name>をやっつけた！！"); empty if none was.
std::string Beaten_Enemy_Name(const std::string& battle_log);

// The report's two files: FILE as given, and the CSV beside it (FILE with ".csv" for its
// extension).
std::string Report_Csv_Name(const std::string& report);
// Makes the report's folder when it is missing and makes sure both files can be written
// (before a long run, not after it).  False, with the reason, when they cannot.
bool Prepare_Report_Files(const std::string& report, std::string& why);
// Writes both files; false, with the reason, when one is not written whole.
bool Write_Report_Files(const std::string& report, const AutoplayReport& r, std::string& why);
