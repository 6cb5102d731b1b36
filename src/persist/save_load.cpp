// Saving and loading the one save slot.  A save replaces savedata.svd whole
// (platform::Replace_File: a temporary file of its own, forced to disk, renamed over it), so a
// crash, a full disk or a second game mid-save leaves the previous save whole.  A load reads the whole file into temporaries
// and applies nothing unless all four parts were read and make sense.
#include "persist/save_load.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "persist/records.h"
#include "persist/save_image.h"
#include "persist/save_check.h"
#include "platform/files.h"
#include "platform/files_lock.h"
#include "platform/files_write.h"
#include "platform/forms/msgbox.h"
#include "core/texts.h"
#include "core/window.h"
#include "core/registry.h"
#include "core/auto_map.h"
#include "core/input_state.h"
#include "core/progress_record.h"
#include "core/status_record.h"

using platform::MsgButtons;

namespace {

const char* const kSaveName = "savedata.svd";
const char* const kWriteError = Tr_Noop("書き込みエラーです！");
const char* const kReadError = Tr_Noop("読み込みエラーです！");
const char* const kFolderInUse = Tr_Noop("ほかの VELDRAN が同じフォルダで動いているので、せ～ぶできません。");

bool yes(const std::string& question) { return platform::Msg_Box(question, MsgButtons::YesNo) == platform::Msg_Yes; }

void tell(const std::string& text) { platform::Msg_Box(text, MsgButtons::Ok); }

}  // namespace

// ---------------------------------------------------------------- the save folder

namespace {
std::string g_save_folder;  // chosen once at start; empty: the program folder
}

std::string Choose_Save_Folder(const std::string& program_folder,
                               const std::function<std::string(const std::string&)>& env,
                               const std::function<bool(const std::string&)>& writable) {
    if (writable(program_folder)) return program_folder;
    // An installed copy: its folder belongs to the system, so the save goes to the player's
    // data folder.  XDG asks for an absolute path; a relative one is ignored.
    std::string data = env("XDG_DATA_HOME"), home = env("HOME");
    if (data.empty() || data.front() != '/') data = home.empty() ? "" : home + "/.local/share";
    if (data.empty()) return program_folder;
    std::string folder = data + "/veldran";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error)) {
        std::cerr << "veldran: cannot make " << folder << " for the save file; it stays in " << program_folder << "\n";
        return program_folder;
    }
    return folder;
}

bool Folder_Is_Writable(const std::string& folder) { return ::access(folder.c_str(), W_OK | X_OK) == 0; }

void Set_Save_Folder(const std::string& folder) { g_save_folder = folder; }

std::string Save_Folder() { return g_save_folder.empty() ? platform::Program_Folder() : g_save_folder; }

std::string Save_File_Name() {
    if (g_save_folder.empty()) return platform::Program_Path(kSaveName);
    return g_save_folder + (g_save_folder.back() == '/' ? "" : "/") + kSaveName;
}

bool Encode_Save(std::string& bytes) {
    RecordWriter out;
    Write_Record(out, Chara[0]);
    Write_Record(out, GameProgress);
    for (uint8_t cell : AutoMap.cells) out.Byte(cell);
    out.Long(WalkSpeed);
    bytes = out.Bytes();
    return out.Ok();
}

bool Decode_Save(const std::string& bytes, SaveImage& out, std::string& why) {
    RecordReader in(bytes);
    if (!Read_Record(in, out.hero)) { why = "the heroine's record is cut short"; return false; }
    if (!Read_Record(in, out.progress)) { why = "the progress record is cut short"; return false; }
    for (uint8_t& cell : out.map->cells) in.Byte(cell);
    if (in.Failed()) { why = "the auto-map is cut short"; return false; }
    if (!in.Long(out.walk_speed)) {
        why = "the walking speed is missing";
        return false;
    }
    return true;
}

void Apply_Save(const SaveImage& image) {
    Chara[0] = image.hero;
    GameProgress = image.progress;
    AutoMap = *image.map;
    WalkSpeed = image.walk_speed;
}

void Save_Game() {
    // Held since the start, or taken now that the other game has ended.
    std::string why;
    platform::FolderHold hold = platform::Hold_Folder(Save_Folder(), why);
    if (hold == platform::FolderHold::Busy) {
        std::cerr << "veldran: not saved: " << why << "\n";
        tell(Tr(kFolderInUse));
        return;
    }
    if (hold == platform::FolderHold::Held) platform::Remove_Stale_Temporaries(Save_File_Name());  // of a killed save
    if (!yes(Tr("せ～ぶしてもいいですか？"))) return;
    std::string bytes, error;
    bool written = Encode_Save(bytes);
    if (!written) error = "a text is too long to be stored";
    written = written && platform::Replace_File(Save_File_Name(), bytes, error);
    if (written && !platform::Commit_Files()) {
        error = "the browser did not store it";
        written = false;
    }
    if (!written) {
        std::cerr << "veldran: not saved: " << error << "\n";
        tell(Tr(kWriteError));
        return;
    }
    tell(Tr("せ～ぶかんりょう！"));
}

void Load_Game() {
    const std::string path = Save_File_Name();
    if (!platform::File_Exists(path)) {
        tell(Tr("セーブデータが存在しません。") + "\r\n" + Tr("ロードを中止します。"));
        return;
    }
    if (!yes(Tr("ろ～どしてもいいですか？"))) return;
    SaveImage image;
    std::string why;
    std::optional<std::string> bytes = platform::Read_File(path);
    if (!bytes) why = "the file cannot be read";
    if (!bytes || !Decode_Save(*bytes, image, why)) {
        std::cerr << "veldran: " << path << ": not loaded: " << why << "\n";
        tell(Tr(kReadError));
        return;
    }
    if (SaveFault fault = Check_Save(image, Game_Floor_Facts())) {
        std::cerr << "veldran: " << path << ": not loaded: " << fault.why << "\n";
        tell(Refusal_Text(fault));
        return;
    }
    Apply_Save(image);
    Raise_Game_Loaded();  // her floor, then the options with the news
}

void Register_Save_Load_Names() {
    VELDRAN_PROC(Save_Game);
    VELDRAN_PROC(Load_Game);
    VELDRAN_PROC(Save_File_Name);
}
