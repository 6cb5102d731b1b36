/*
 * Works out where screenshots may go and writes a picture there as a PNG. The folder list comes
 * first, built from values that the caller's two functions supply, so that step makes no file
 * calls of its own. Saving then walks the list in order and ends at the first folder where the
 * file gets written; a failure leaves its reason behind and moves on to the next folder. Enlarging
 * is a separate step that saving does not do.
 */
#include "platform/sdl/sdl_screenshot.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <sstream>

#include "platform/files.h"
#include "platform/png.h"

namespace platform {

namespace {

// XDG_PICTURES_DIR="$HOME/Pictures" in user-dirs.dirs; "" when the file does not name it.
std::string pictures_from_user_dirs(const std::string& text, const std::string& home) {
    std::istringstream lines(text);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(lines, line)) {
        // A blank line gives npos, which has to be tested before the compare, because a start past
        // the end of the line throws. A line that begins with # simply fails the compare.
        size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line.compare(at, key.size(), key) != 0) continue;
        std::string value = line.substr(at + key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // With home "/home/u", "$HOME/Pictures" becomes "/home/u/Pictures"; the 5 is the length of
        // "$HOME". A value that is still not absolute is passed over and the search goes on.
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        if (!value.empty() && value.front() == '/') return value;
    }
    return {};
}

}  // namespace

std::vector<std::string> Screenshot_Folders(const std::function<std::string(const std::string&)>& env,
                                            const std::function<std::string(const std::string&)>& read_file) {
    std::string home = env("HOME");
    std::vector<std::string> folders;
    std::string pictures = env("XDG_PICTURES_DIR");
    if (pictures.empty() && !home.empty()) {
        std::string config = env("XDG_CONFIG_HOME");
        if (config.empty()) config = home + "/.config";
        pictures = pictures_from_user_dirs(read_file(config + "/user-dirs.dirs"), home);
        // user-dirs.dirs points at $HOME itself when the desktop has no pictures folder
        if (pictures == home || pictures == home + "/") pictures.clear();
        if (pictures.empty()) pictures = home + "/Pictures";
    }
    if (!pictures.empty()) folders.push_back(pictures + "/veldran");
    std::string data = env("XDG_DATA_HOME");
    if (data.empty() && !home.empty()) data = home + "/.local/share";
    // Added even when a pictures folder was found, which gives saving a second place to try. With
    // neither HOME nor the XDG variables set, the list stays empty.
    if (!data.empty()) folders.push_back(data + "/veldran");
    return folders;
}

Surface Enlarged(const Surface& picture, int scale) {
    // Also keeps the divisions below from dividing by zero.
    if (scale < 1) scale = 1;
    Surface big(picture.width() * scale, picture.height() * scale);
    // Whole-number division repeats each source pixel: at scale 3, columns 0 to 2 read source
    // column 0 and columns 3 to 5 read column 1.
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x) big.set(x, y, picture.get(x / scale, y / scale));
    return big;
}

bool Make_Folders(const std::string& path) {
    if (path.empty()) return false;
    // Starting at 1 skips the leading slash, so mkdir is not given an empty name. "/a/b" makes
    // "/a", then "/a/b" when no slash is left.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    // EEXIST is also what mkdir reports for a plain file of that name, so the end result is
    // checked to be a folder.
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Creating a file in a folder takes both write and search permission.
bool Folder_Writable(const std::string& path) { return ::access(path.c_str(), W_OK | X_OK) == 0; }

std::string Save_Screenshot(const Surface& picture, const std::vector<std::string>& folders, std::string& error) {
    std::time_t t = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&t));
    // Stands only if the list is empty, since each failing folder overwrites it. The text can
    // remain after a success, so callers must judge by the returned path.
    error = "no folder for screenshots (HOME is not set)";
    for (const std::string& folder : folders) {
        if (!Make_Folders(folder) || !Folder_Writable(folder)) {
            error = "cannot make the folder " + folder;
            continue;
        }
        std::string path = folder + "/veldran-" + stamp + ".png";
        // The stamp counts whole seconds, so a second picture within the same second gets "-2".
        for (int n = 2; File_Exists(path); ++n) path = folder + "/veldran-" + stamp + "-" + std::to_string(n) + ".png";
        if (Save_Png(picture, path)) return path;
        error = "cannot write " + path;
    }
    return {};
}

}  // namespace platform
