/*
 * Turns the figures of one autoplay run into a readable table and a CSV, and puts both on disk.
 * Prepare_Report_Files is meant to run before the long run, to find an unusable path early, and
 * Write_Report_Files after it. Both derive the second file's name through Report_Csv_Name, so the
 * path checked is the path written. Failures come back as false with the reason in why.
 */
#include "autoplay/report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

int AutoplayReport::total_battles() const {
    int n = 0;
    for (const FloorReport& f : floors) n += f.battles;
    return n;
}

std::string AutoplayReport::text() const {
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line, "autoplay report, seed %llu\n\n", static_cast<unsigned long long>(seed));
    out += line;
    out += "floor  level in  level at guardian  battles  defeats  escapes  earned  spent  purchases  minutes\n";
    FloorReport total;
    // Slot 0 is skipped because floors are numbered from 1. Unreached floors are left out of the
    // rows and of the totals alike.
    for (size_t f = 1; f < floors.size(); ++f) {
        const FloorReport& r = floors[f];
        if (!r.reached) continue;
        std::snprintf(line, sizeof line, "%5zu  %8d  %17d  %7d  %7d  %7d  %6lld  %5lld  %9d  %7.1f\n", f, r.level_on_arrival,
                      r.level_at_guardian, r.battles, r.defeats, r.escapes, static_cast<long long>(r.money_earned),
                      static_cast<long long>(r.money_spent), r.purchases, r.minutes);
        out += line;
        total.battles += r.battles;
        total.defeats += r.defeats;
        total.escapes += r.escapes;
        total.money_earned += r.money_earned;
        total.money_spent += r.money_spent;
        total.purchases += r.purchases;
        total.minutes += r.minutes;
    }
    // The two empty strings keep the level columns blank at full width, since levels do not add up
    // to a meaningful total.
    std::snprintf(line, sizeof line, "total  %8s  %17s  %7d  %7d  %7d  %6lld  %5lld  %9d  %7.1f\n", "", "", total.battles,
                  total.defeats, total.escapes, static_cast<long long>(total.money_earned),
                  static_cast<long long>(total.money_spent), total.purchases, total.minutes);
    out += line;
    std::snprintf(line, sizeof line, "\nfinal level %d; guardian fights lasted %d to %d turns\n", final_level, boss_turns_min,
                  boss_turns_max);
    out += line;
    if (!guardian_fights.empty()) out += "\nguardian fights won: floor, enemy, level, turns\n";
    for (const GuardianFight& g : guardian_fights) {
        std::snprintf(line, sizeof line, "%5d  %s  %d  %d\n", g.floor, g.enemy.c_str(), g.level, g.turns);
        out += line;
    }
    return out;
}

std::string AutoplayReport::csv() const {
    std::string out = "seed,floor,level_on_arrival,level_at_guardian,battles,defeats,escapes,money_earned,money_spent,purchases,minutes\n";
    char line[256];
    for (size_t f = 1; f < floors.size(); ++f) {
        const FloorReport& r = floors[f];
        if (!r.reached) continue;
        std::snprintf(line, sizeof line, "%llu,%zu,%d,%d,%d,%d,%d,%lld,%lld,%d,%.1f\n", static_cast<unsigned long long>(seed), f,
                      r.level_on_arrival, r.level_at_guardian, r.battles, r.defeats, r.escapes,
                      static_cast<long long>(r.money_earned), static_cast<long long>(r.money_spent), r.purchases, r.minutes);
        out += line;
    }
    return out;
}

// Cuts the name out of the text before the first victory phrase. The start is the later of two
// points, after the last line break or after the last "！", so "こうげき！スライムをやっつけた" gives "スライム".
// Offsets are in bytes, hence bang.size() rather than 1.
std::string Beaten_Enemy_Name(const std::string& battle_log) {
    size_t end = battle_log.find("をやっつけた");
    if (end == std::string::npos) return {};
    // The name starts after the line break or the "！" that ended the message before it.
    size_t start = 0;
    if (size_t lf = battle_log.find_last_of("\r\n", end); lf != std::string::npos) start = lf + 1;
    const std::string bang = "！";
    if (size_t b = battle_log.rfind(bang, end); b != std::string::npos && b + bang.size() > start) start = b + bang.size();
    return battle_log.substr(start, end - start);
}

std::string Report_Csv_Name(const std::string& report) {
    size_t dot = report.rfind('.');
    // A dot followed by a slash belongs to a folder name: "out.d/run" becomes "out.d/run.csv",
    // while "out/run.txt" becomes "out/run.csv".
    bool has_extension = dot != std::string::npos && report.find('/', dot) == std::string::npos;
    return (has_extension ? report.substr(0, dot) : report) + ".csv";
}

namespace {

// Opens for writing without emptying what is there: the old report stays until the new one
// is written.
bool can_write(const std::string& file, std::string& why) {
    // Append mode also creates a missing file, so a passed check can leave an empty one behind.
    FILE* f = std::fopen(file.c_str(), "ab");
    if (!f) {
        why = file + ": " + std::strerror(errno);
        return false;
    }
    std::fclose(f);
    return true;
}

bool write_whole(const std::string& file, const std::string& text, std::string& why) {
    FILE* f = std::fopen(file.c_str(), "wb");
    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Buffered bytes may fail to reach the file only at this point, so a full fwrite count is not
    // proof enough. With ok last in the chain, the flush runs even after a short write.
    ok = f && std::fflush(f) == 0 && ok;
    // Saved before fclose, which may change errno.
    int error = errno;
    // Closes the file whenever it was opened, whatever failed earlier.
    ok = f && std::fclose(f) == 0 && ok;
    if (!ok) why = file + ": " + std::strerror(error ? error : errno);
    return ok;
}

}  // namespace

bool Prepare_Report_Files(const std::string& report, std::string& why) {
    std::filesystem::path folder = std::filesystem::path(report).parent_path();
    std::error_code error;
    // The folder is empty for a bare file name, which needs no directory.
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        std::filesystem::create_directories(folder, error);
        if (error) {
            why = "cannot make the folder " + folder.string() + ": " + error.message();
            return false;
        }
    }
    // Stops at the first file that cannot be opened, so why names that one.
    return can_write(report, why) && can_write(Report_Csv_Name(report), why);
}

// The CSV is attempted only once the text report is written whole; if the CSV then fails, the new
// text report stays.
bool Write_Report_Files(const std::string& report, const AutoplayReport& r, std::string& why) {
    return write_whole(report, r.text(), why) && write_whole(Report_Csv_Name(report), r.csv(), why);
}
