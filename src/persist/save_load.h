#pragma once
// The one save slot savedata.svd in the program folder.  The file is four parts back to
// back, in the record encoding of the data files, with no header: the heroine's
// StatusRecord, GameProgress, the auto-map (112211 bytes, column fastest) and WalkSpeed
// (persist/save_image.h reads and writes them).
#include <functional>
#include <string>

// Asks, writes, reports.  A game holds its save folder while it runs: a second game in the same
// folder is told so and does not save (platform::Hold_Folder).
void Save_Game();
void Load_Game();  // checks, asks, reads, refreshes the floor and the options, reports

std::string Save_File_Name();  // savedata.svd in the save folder

// The save folder is the program folder, as the game always kept it, when that can be written
// to.  An installed copy's folder cannot: its save lives in $XDG_DATA_HOME/veldran (default
// ~/.local/share/veldran), made when missing.  Chosen once at start; loading looks there too.
// `env` reads an environment variable ("" when unset); `writable` tells whether a folder can
// be written to.
std::string Choose_Save_Folder(const std::string& program_folder,
                               const std::function<std::string(const std::string&)>& env,
                               const std::function<bool(const std::string&)>& writable);
bool Folder_Is_Writable(const std::string& folder);
void Set_Save_Folder(const std::string& folder);  // "": the program folder (the start value)
std::string Save_Folder();

void Register_Save_Load_Names();
