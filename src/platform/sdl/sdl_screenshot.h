#pragma once
// F12 in the window: the window picture is written as a PNG at the scale it is shown at.
#include <functional>
#include <string>
#include <vector>

#include "platform/surface.h"

namespace platform {

// Where screenshots go, best first: the desktop's pictures folder (XDG_PICTURES_DIR, from the
// environment or ~/.config/user-dirs.dirs, else ~/Pictures) and, for a desktop without one,
// the game's data folder ($XDG_DATA_HOME/veldran, else ~/.local/share/veldran); both with a
// "veldran" folder of their own.  `env` reads an environment variable ("" when unset);
// `read_file` reads a file ("" when missing).
std::vector<std::string> Screenshot_Folders(const std::function<std::string(const std::string&)>& env,
                                            const std::function<std::string(const std::string&)>& read_file);

// The picture enlarged `scale` times, pixel for pixel.
Surface Enlarged(const Surface& picture, int scale);

// Writes the picture into the first folder that exists or can be made, as
// veldran-YYYYMMDD-HHMMSS.png (with -2, -3 ... when that name is taken).  The path written,
// or "" and the reason in `error`.
std::string Save_Screenshot(const Surface& picture, const std::vector<std::string>& folders, std::string& error);

bool Make_Folders(const std::string& path);  // mkdir -p; true when the folder is there
bool Folder_Writable(const std::string& path);

}  // namespace platform
