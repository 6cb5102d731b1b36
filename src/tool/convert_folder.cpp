#include "tool/convert_folder.h"

#include <cstdio>
#include <fstream>
#include <ostream>

#include "persist/data_files.h"
#include "core/game_state.h"
#include "tool/table_file.h"
#include "tool/tool_tables.h"

namespace {

std::string join(const std::string& dir, const std::string& name) {
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

bool load_table(const std::string& dir, int32_t kind, std::string& table, std::string& error, std::ostream& err) {
    std::string path = join(dir, Table_File_Name(kind));
    std::optional<TableFile> file = Read_Table(kind, path);
    if (!file) {
        error = "cannot read the table " + path;
        return false;
    }
    error = file->error;
    if (error.empty())  // a refused table is not mended either
        for (const std::string& note : file->notes) err << "veldran-tool: " << note << "\n";
    table = file->text;
    return error.empty();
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
        if (!load_table(dir, kind, tables[kind], error, err)) {
            err << "veldran-tool: " << error << "\n";
            err << "veldran-tool: nothing written; Teki.dat and Waza.dat are as they were\n";
            return 1;
        }
    // The enemies first: the work record's skill then is still empty, so the meaningless
    // nested skill of every enemy record is stored as zeros.
    WorkStatus = StatusRecord{};
    std::string bytes[2];
    size_t counts[2] = {0, 0};
    for (int32_t kind : {kEnemyTable, kSkillTable}) {
        std::vector<std::string> entries = kind == kEnemyTable ? Enemy_Entries(tables[kind], WorkStatus)
                                                               : Skill_Entries(tables[kind], WorkStatus);
        counts[kind] = entries.size();
        if (!Encode_Entries(kind, tables[kind], entries, WorkStatus, bytes[kind])) {
            err << "veldran-tool: a text of " << Table_File_Name(kind) << " is too long to be stored; nothing written\n";
            return 1;
        }
    }
    // Both files are written beside their places first and then renamed over them, so a
    // failure leaves both as they were.
    for (int32_t kind : {kEnemyTable, kSkillTable}) {
        std::string path = join(dir, Dat_File_Name(kind));
        if (!write_file(path + ".tmp", bytes[kind])) {
            err << "veldran-tool: cannot write " << path << ".tmp; nothing written\n";
            std::remove((join(dir, Dat_File_Name(kEnemyTable)) + ".tmp").c_str());
            std::remove((path + ".tmp").c_str());
            return 1;
        }
    }
    for (int32_t kind : {kEnemyTable, kSkillTable}) {
        std::string path = join(dir, Dat_File_Name(kind));
        if (std::rename((path + ".tmp").c_str(), path.c_str()) != 0) {
            err << "veldran-tool: cannot write " << path << "\n";
            return 1;
        }
        out << "wrote " << path << ": " << counts[kind] << (kind == kEnemyTable ? " enemy" : " skill")
            << " records, " << bytes[kind].size() << " bytes\n";
    }
    return 0;
}
