/*
 * Reads whole regular files into memory and builds paths from one program folder shared by the
 * process. A failed read leaves the bytes of its FileBytes unset and puts in the error a phrase
 * that reads on after the path; Read_File passes on the bytes alone and drops that reason. The
 * folder is "." until Set_Program_Folder is called, so paths from Program_Path are relative to the
 * working directory before then.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace platform {

namespace {

std::string g_folder = ".";  // the program folder

std::string too_long(off_t size, size_t limit) {
    return "is " + std::to_string(size) + " bytes, longer than the " + std::to_string(limit) +
           " bytes a file of the game may hold";
}

// Takes the errno value as an argument because a later call such as close may overwrite errno:
// report first, then clean up.
void fail(FileBytes& out, int error) {
    out.missing = error == ENOENT;
    out.error = error == ENOENT ? "does not exist" : std::string("cannot be read: ") + std::strerror(error);
}

}  // namespace

std::string Not_A_File(unsigned mode) {
    if (S_ISDIR(mode)) return "is a directory, not a file";
    if (S_ISFIFO(mode)) return "is a FIFO (a named pipe), not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    return "is not a regular file";
}

std::string Executable_Folder() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    // readlink adds no terminating zero, so the length it returned sets the end of the path.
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

std::string Folder_Of(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // For "/x" the slash is at 0 and the part before it would be empty, so the root is named
    // outright.
    return slash == 0 ? "/" : path.substr(0, slash);
}

FileBytes Read_Regular_File(const std::string& path, size_t limit) {
    FileBytes out;
    // Looked at before it is opened: opening a FIFO waits for a writer, and some devices act
    // when opened.  Opened without waiting, and looked at again in case it changed meanwhile.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        fail(out, errno);
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.error = Not_A_File(st.st_mode);
        return out;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        fail(out, errno);
        return out;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        out.error = Not_A_File(st.st_mode);
        ::close(fd);
        return out;
    }
    // A file of exactly the limit passes; a longer one is refused before any of it is read.
    if (size_t(st.st_size) > limit) {
        out.error = too_long(st.st_size, limit);
        ::close(fd);
        return out;
    }
    std::string bytes;
    char buffer[65536];
    // Reads to the end of the file instead of trusting st_size, which may be out of date by now
    // and is 0 for many files under /proc.
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            fail(out, errno);
            ::close(fd);
            return out;
        }
        if (n == 0) break;
        bytes.append(buffer, size_t(n));
        // Checked after each chunk, so a growing file can overshoot the limit in memory by at most
        // one buffer, 65536 bytes.
        if (bytes.size() > limit) {  // it grew while it was read
            out.error = too_long(off_t(bytes.size()), limit);
            ::close(fd);
            return out;
        }
    }
    ::close(fd);
    // An empty file gives an empty string here, distinct from the unset bytes of a failure.
    out.bytes = std::move(bytes);
    return out;
}

std::optional<std::string> Read_File(const std::string& path) { return Read_Regular_File(path).bytes; }

}  // namespace platform
