// The conversion tool's tables: any bytes as 敵キャラデータ.csv or わざデータ.csv (the first
// byte picks which).  The bytes go through the tool's whole path: the table reader (encoding,
// CSV quoting, the row check and the list repairs), the list of entries, the encoding of the
// data file, and the game's own reader on the file just made (every listed entry must be
// found again).
#include "fuzz_support.h"
#include "persist/data_files.h"
#include "core/game_state.h"
#include "core/status_record.h"
#include "core/text_util.h"
#include "tool/table_file.h"
#include "tool/tool_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Reset_Game_State();  // WorkStatus, which the read-back fills
    int32_t kind = data[0] & 1;
    TableFile file = Parse_Table(kind, fuzz::Bytes(data + 1, size - 1), "t.csv");
    const std::string& table = file.text;
    if (file.error.empty()) {
        // What the reader accepts, it reads again the same: its text is a table it takes as is.
        TableFile again = Parse_Table(kind, table, "t.csv");
        fuzz::Expect(again.error.empty() && again.notes.empty(), "an accepted table reads back without a fault");
        if (table.find('"') == std::string::npos) fuzz::Expect(again.text == table, "an accepted table reads back as itself");
    }

    StatusRecord work;
    std::vector<std::string> entries = kind == kEnemyTable ? Enemy_Entries(table, work) : Skill_Entries(table, work);
    for (const std::string& entry : entries) {
        // The window's entry view: an enemy's skills, group by group.
        int32_t number = Entry_Number(entry);
        if (kind != kEnemyTable || !Enemy_From_Table(table, number, work)) continue;
        for (int k = 0; k <= Len(work.SkillList) / 4; ++k)
            Skill_From_Table(table, Field_Value(Mid(work.SkillList, 4 * k + 1, 4)), work.Waza);
    }
    std::string bytes;
    work = StatusRecord{};
    if (!Encode_Entries(kind, table, entries, work, bytes)) return 0;  // a text too long to store
    for (const std::string& entry : entries) {
        int32_t number = Entry_Number(entry);
        fuzz::Expect(Scan_Dat_Bytes(kind, number, bytes), "the tool's own file reads back");
        // (A skill entry shows its row's own first field, which need not be the key's number.)
        if (kind == kEnemyTable) fuzz::Expect(WorkStatus.No == number, "every listed enemy is found in the file");
    }
    return 0;
}
