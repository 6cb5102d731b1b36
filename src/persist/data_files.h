#pragma once
// The enemy file Teki.dat (StatusRecords) and the skill file Waza.dat (SkillRecords) in the
// program folder, read one record at a time by number.  Nothing is cached.
#include <cstdint>
#include <string>

constexpr int32_t kEnemyFile = 0;  // Teki.dat into WorkStatus
constexpr int32_t kSkillFile = 1;  // Waza.dat into WorkStatus.Waza

std::string Dat_File_Name(int32_t kind);  // "Teki.dat" or "Waza.dat"

// Scans the file of `kind` from its start and leaves the first record whose No equals
// `number` in the load buffer: kind 0 replaces the whole of WorkStatus (its Waza too),
// kind 1 only WorkStatus.Waza.  An absent number reads to the end silently.  A missing file
// or a broken record shows "読み込みエラーです！" (once per run and file) and leaves the
// buffer with what was read before.  The file is only ever opened for reading.
void Read_Dat_Record(int32_t kind, int32_t number);

// The scan of Read_Dat_Record over bytes already read from the file of `kind`; false when a
// record is broken (the buffer then holds what was read before).  Shows nothing.
bool Scan_Dat_Bytes(int32_t kind, int32_t number, const std::string& bytes);

void Reset_Data_Files();
void Register_Data_Files_Names();
