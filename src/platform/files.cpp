#include "platform/files.h"

#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include <fstream>
#include <sstream>

namespace platform {

namespace {

std::string g_folder = ".";  // the program folder

std::string convert(const std::string& in, const char* to, const char* from, const char* fallback) {
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) return in;
    std::string out;
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    char buf[4096];
    while (left > 0) {
        char* dst = buf;
        size_t room = sizeof buf;
        size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buf, dst - buf);
        if (r == size_t(-1) && errno != E2BIG) {
            if (errno == EINVAL) break;  // cut in the middle of a character
            out += fallback;             // EILSEQ: skip one byte / character
            if (from[0] == 'U') {        // UTF-8 source: skip the whole character
                size_t n = 1;
                while (n < left && (static_cast<unsigned char>(src[n]) & 0xC0) == 0x80) ++n;
                src += n;
                left -= n;
            } else {
                ++src;
                --left;
            }
        }
    }
    iconv_close(cd);
    return out;
}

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

std::string To_Sjis(const std::string& utf8) { return convert(utf8, "CP932", "UTF-8", "?"); }
std::string From_Sjis(const std::string& sjis) { return convert(sjis, "UTF-8", "CP932", "?"); }

}  // namespace platform
