#include "tool/convert_folder.h"

#include <ostream>

#include "core/status_record.h"
#include "persist/data_files.h"
#include "platform/language.h"
#include "platform/files_lock.h"
#include "platform/files_write.h"
#include "tool/table_file.h"
#include "tool/tool_tables.h"

namespace {

constexpr int kLockWaitMs = 2000;  // how long a conversion waits for another one in the folder

std::string join(const std::string& dir, const std::string& name) {
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace

Conversion Convert_Tables(const std::string& dir) {
    Conversion c;
    std::string tables[2];
    std::vector<ToolText> notes;
    for (int32_t kind : {kEnemyTable, kSkillTable}) {
        TableFile file = Read_Table(kind, join(dir, Table_File_Name(kind)));
        if (!file.error.empty()) {  // a refused table is not mended either: no notes
            c.error = file.error;
            return c;
        }
        notes.insert(notes.end(), file.notes.begin(), file.notes.end());
        tables[kind] = file.text;
    }
    c.notes = notes;
    // The enemies first: the work record's skill then is still empty, so the meaningless
    // nested skill of every enemy record is stored as zeros.
    WorkStatus = StatusRecord{};
    std::vector<platform::FileImage> files;
    for (int32_t kind : {kEnemyTable, kSkillTable}) {
        std::vector<std::string> entries = kind == kEnemyTable ? Enemy_Entries(tables[kind], WorkStatus)
                                                               : Skill_Entries(tables[kind], WorkStatus);
        std::string bytes;
        if (!Encode_Entries(kind, tables[kind], entries, WorkStatus, bytes)) {
            c.error =
                Tool_Text(platform::Tr_Noop_Ctx("tool", "{file} に、データファイルに入りきらない長さの文があります"),
                          {{"file", Table_File_Name(kind)}});
            return c;
        }
        c.paths[kind] = join(dir, Dat_File_Name(kind));
        c.records[kind] = entries.size();
        c.bytes[kind] = bytes.size();
        files.push_back({c.paths[kind], bytes});
    }
    platform::WriteLock lock(dir, kLockWaitMs);
    if (!lock.Held() && lock.Busy())
        c.error =
            Tool_Text(platform::Tr_Noop_Ctx("tool", "ほかの VELDRAN が {folder} のファイルを書きかえているところです"),
                      {{"folder", dir}});
    else if (!lock.Held()) c.error = lock.Why();  // the system's reason, as the system gives it
    for (const platform::FileImage& file : files)
        if (c.error.empty()) platform::Remove_Stale_Temporaries(file.path);  // of a conversion that was killed
    std::string failed;  // the system's reason, as the system gives it
    if (c.error.empty() && !platform::Replace_Files(files, failed, &c.left_changed)) c.error = failed;
    c.write_failed = !c.error.empty();
    return c;
}

int Convert_Folder(const std::string& dir, std::ostream& out, std::ostream& err) {
    Conversion c = Convert_Tables(dir);
    for (const ToolText& note : c.notes) err << "veldran-tool: " << note.english << "\n";
    if (!c.error.empty()) {
        err << "veldran-tool: " << c.error.english << "\n";
        if (!c.left_changed) err << "veldran-tool: nothing written; Teki.dat and Waza.dat are as they were\n";
        return 1;
    }
    for (int32_t kind : {kEnemyTable, kSkillTable})
        out << "wrote " << c.paths[kind] << ": " << c.records[kind] << (kind == kEnemyTable ? " enemy" : " skill")
            << " records, " << c.bytes[kind] << " bytes\n";
    return 0;
}
