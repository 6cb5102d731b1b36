#include "tool/convert_folder.h"

#include <fstream>
#include <ostream>

#include "persist/data_files.h"
#include "core/game_state.h"
#include "tool/tool_tables.h"

namespace {

std::string join(const std::string& dir, const std::string& name) {
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

bool load_table(const std::string& dir, int32_t kind, std::string& table, std::string& error) {
    std::string path = join(dir, Table_File_Name(kind));
    bool not_sjis = false;
    std::optional<std::string> text = Read_Table_File(path, &not_sjis);
    if (!text) {
        error = "cannot read the table " + path;
        return false;
    }
    if (not_sjis) {
        error = path + " is not Shift-JIS (code page 932) text";
        return false;
    }
    table = *text;
    return Check_Table(kind, table, error);
}

bool write_file(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    file.close();
    return bool(file);
}

}  // namespace

int Convert_Folder(const std::string& dir, std::ostream& out, std::ostream& err) {
    std::string tables[2], error;
    for (int32_t kind : {kEnemyTable, kSkillTable})
        if (!load_table(dir, kind, tables[kind], error)) {
            err << "veldran-tool: " << error << "\n";
            return 1;
        }
    // The enemies first: the work record's skill then is still empty, so the meaningless
    // nested skill of every enemy record is stored as zeros.
    WorkStatus = StatusRecord{};
    for (int32_t kind : {kEnemyTable, kSkillTable}) {
        std::vector<std::string> entries = kind == kEnemyTable ? Enemy_Entries(tables[kind], WorkStatus)
                                                               : Skill_Entries(tables[kind], WorkStatus);
        std::string bytes, path = join(dir, Dat_File_Name(kind));
        if (!Encode_Entries(kind, tables[kind], entries, WorkStatus, bytes) || !write_file(path, bytes)) {
            err << "veldran-tool: cannot write " << path << "\n";
            return 1;
        }
        out << "wrote " << path << ": " << entries.size() << (kind == kEnemyTable ? " enemy" : " skill")
            << " records, " << bytes.size() << " bytes\n";
    }
    return 0;
}
