// Read_Dat_Record's scan of Teki.dat / Waza.dat: the first byte picks the file kind, the
// next two the record number asked for (little-endian), the rest are the file's bytes.
#include "fuzz_support.h"
#include "persist/data_files.h"
#include "core/game_state.h"
#include "core/status_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reset_Game_State();  // WorkStatus, which the scan fills
    fuzz::Front in(data, size);
    int32_t kind = int32_t(in.Take(1) & 1);
    int32_t number = int16_t(in.Take(2));
    std::string bytes = in.Rest();
    const StatusRecord before = WorkStatus;
    bool ok = Scan_Dat_Bytes(kind, number, bytes);
    if (bytes.empty()) fuzz::Expect(ok, "an empty file is read without error");
    if (kind == kSkillFile) {
        // A skill read leaves everything but the nested skill as it was.
        StatusRecord rest = WorkStatus;
        rest.Waza = before.Waza;
        fuzz::Expect(rest.Name == before.Name && rest.No == before.No && rest.SkillList == before.SkillList,
                     "a skill read touches only WorkStatus.Waza");
    }
    return 0;
}
