#pragma once
// Files in the program folder.
#include <optional>
#include <string>

namespace platform {

std::string Executable_Folder();  // the folder of the running program
void Set_Program_Folder(const std::string& dir);
const std::string& Program_Folder();
std::string Program_Path(const std::string& name);  // a file name inside the program folder
bool File_Exists(const std::string& path);
std::optional<std::string> Read_File(const std::string& path);  // whole file, bytes
// Makes the files written so far last beyond this run.  On the desktop they already do once
// closed; the browser version writes its storage through here.  False when that fails.
bool Commit_Files();

}  // namespace platform
