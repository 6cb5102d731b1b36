#pragma once
// Files in the program folder, and reading any file that comes from outside.
#include <cstddef>
#include <optional>
#include <string>

namespace platform {

std::string Executable_Folder();  // the folder of the running program
void Set_Program_Folder(const std::string& dir);
const std::string& Program_Folder();
std::string Program_Path(const std::string& name);  // a file name inside the program folder
bool File_Exists(const std::string& path);          // a regular file (or a link to one) is there
std::string Folder_Of(const std::string& path);     // "dir/x" -> "dir", "x" -> "."
// What stands at a path whose mode (st_mode) is not a regular file's, said after the path:
// "is a directory, not a file".
std::string Not_A_File(unsigned mode);

// No file the game reads is anywhere near this long; a longer one is refused, not read.
constexpr size_t kReadLimit = size_t(64) << 20;

// A file read whole, or why not.  Only regular files are read (a symbolic link is followed):
// a directory, a device such as /dev/zero, a FIFO or a socket is refused without waiting on
// it, and so is a file longer than the limit.
struct FileBytes {
    std::optional<std::string> bytes;
    bool missing = false;  // nothing at the path (the error says so too)
    std::string error;     // "is a directory", "is a FIFO", "is 70000000 bytes, ...", the system's reason
};
FileBytes Read_Regular_File(const std::string& path, size_t limit = kReadLimit);
std::optional<std::string> Read_File(const std::string& path);  // Read_Regular_File's bytes

// Makes the files written so far last beyond this run.  On the desktop they already do once
// closed; the browser version writes its storage through here.  False when that fails.
bool Commit_Files();

}  // namespace platform
