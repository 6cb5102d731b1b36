#include "persist/data_files.h"

#include "persist/records.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/forms/msgbox.h"
#include "core/texts.h"
#include "core/skill_record.h"
#include "core/status_record.h"
#include "core/registry.h"

namespace {

bool g_error_shown[2] = {false, false};  // the read error of each file has been reported this run

void report_read_error(int32_t kind) {
    if (g_error_shown[kind]) return;
    g_error_shown[kind] = true;
    platform::Msg_Box(Tr("読み込みエラーです！"), platform::MsgButtons::Ok);
}

void empty_texts(SkillRecord& r) {
    r.Name.clear();
    r.Description.clear();
}

void empty_texts(StatusRecord& r) {
    r.Name.clear();
    r.SkillList.clear();
    r.ImmuneList.clear();
    empty_texts(r.Waza);
}

void decode_texts(SkillRecord& r) {
    for (std::string* t : {&r.Name, &r.Description}) *t = platform::From_Sjis(*t);
}

void decode_texts(StatusRecord& r) {
    for (std::string* t : {&r.Name, &r.SkillList, &r.ImmuneList}) *t = platform::From_Sjis(*t);
    decode_texts(r.Waza);
}

// Reads records into `buffer` until one has the number; false on a broken record.  Texts are
// converted from code page 932 once, for the record the scan ends on.
template <class Record>
bool scan(const std::string& bytes, Record& buffer, int32_t number) {
    RecordReader in(bytes);
    in.Set_Raw_Text(true);
    bool ok = true, read_any = false;
    while (!in.At_End()) {
        read_any = true;
        empty_texts(buffer);
        if (!Read_Record(in, buffer)) {
            ok = false;
            break;
        }
        if (buffer.No == number) break;
    }
    if (read_any) decode_texts(buffer);  // an empty file leaves the buffer as it was
    return ok;
}

}  // namespace

std::string Dat_File_Name(int32_t kind) { return kind == kEnemyFile ? "Teki.dat" : "Waza.dat"; }

void Read_Dat_Record(int32_t kind, int32_t number) {
    if (kind != kEnemyFile && kind != kSkillFile) return;
    std::optional<std::string> bytes = platform::Read_File(platform::Program_Path(Dat_File_Name(kind)));
    if (!bytes) {
        report_read_error(kind);
        return;
    }
    if (!Scan_Dat_Bytes(kind, number, *bytes)) report_read_error(kind);
}

bool Scan_Dat_Bytes(int32_t kind, int32_t number, const std::string& bytes) {
    if (kind != kEnemyFile && kind != kSkillFile) return false;
    return kind == kEnemyFile ? scan(bytes, WorkStatus, number) : scan(bytes, WorkStatus.Waza, number);
}

void Reset_Data_Files() { g_error_shown[0] = g_error_shown[1] = false; }

void Register_Data_Files_Names() { VELDRAN_PROC(Read_Dat_Record); }
