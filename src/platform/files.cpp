#include "platform/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include <fstream>
#include <sstream>

namespace platform {

namespace {

std::string g_folder = ".";  // the program folder

}  // namespace

std::string Executable_Folder() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string path(buf, size_t(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

void Set_Program_Folder(const std::string& dir) { g_folder = dir.empty() ? "." : dir; }
const std::string& Program_Folder() { return g_folder; }

std::string Program_Path(const std::string& name) {
    if (g_folder.empty() || g_folder.back() == '/') return g_folder + name;
    return g_folder + "/" + name;
}

bool File_Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> Read_File(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

}  // namespace platform
