// Folder locks on the desktop: flock on a lock file, which another run's flock sees.
#include "platform/files_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace platform {

namespace {

// An open lock file with its device and inode, which identify the file whatever path led to it.
struct HeldFolder {
    int fd;
    dev_t device;
    ino_t inode;
};
std::vector<HeldFolder> g_held;  // the lock files this run holds till its end

constexpr int kRetryMs = 10;  // how often a waiting lock tries again

std::string lock_path(const std::string& folder, const char* name) {
    return (folder.empty() ? std::string(".") : folder) + (folder.empty() || folder.back() != '/' ? "/" : "") + name;
}

// flock needs no write access, so opening read-only is enough. O_CLOEXEC keeps a program started
// from here from inheriting the descriptor, and the lock with it; O_NOFOLLOW makes the open fail
// when the name is a symbolic link.
int open_lock_file(const std::string& path, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0666);
    if (fd < 0) why = "cannot make the lock file " + path + ": " + std::strerror(errno);
    return fd;
}

}  // namespace

FolderHold Hold_Folder(const std::string& folder, std::string& why) {
    std::string path = lock_path(folder, ".veldran.lock");
    int fd = open_lock_file(path, why);
    if (fd < 0) return FolderHold::Unlockable;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        why = path + ": " + std::strerror(errno);
        ::close(fd);
        return FolderHold::Unlockable;
    }
    // A flock belongs to the open file, not to the process: a second descriptor of the same file
    // would be refused because of our own lock and look like another run. So folders already held
    // are recognised first.
    for (const HeldFolder& h : g_held)
        if (h.device == st.st_dev && h.inode == st.st_ino) {  // the same folder, maybe by another name
            ::close(fd);
            return FolderHold::Held;
        }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close may change errno, so the reason is kept before it.
        int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            why = "another VELDRAN is running in " + folder;
            return FolderHold::Busy;
        }
        why = "cannot lock " + path + ": " + std::strerror(error);
        return FolderHold::Unlockable;
    }
    // The descriptor stays open on purpose: closing it would drop the lock.
    g_held.push_back({fd, st.st_dev, st.st_ino});
    return FolderHold::Held;
}

void Release_Folders() {
    for (const HeldFolder& h : g_held) ::close(h.fd);
    g_held.clear();
}

// Tries at once, then about every kRetryMs until the time is up: with wait_ms 25 the tries fall
// near 0, 10, 20 and 30 ms. With 0 a busy lock is tried once.
WriteLock::WriteLock(const std::string& folder, int wait_ms) {
    std::string path = lock_path(folder, ".veldran-write.lock");
    fd_ = open_lock_file(path, why_);
    if (fd_ < 0) {
        held_ = true;  // nothing can be written there: the write says why
        return;
    }
    auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return;
        }
        // EWOULDBLOCK means that the lock is taken and EINTR that a signal cut in; both are
        // retried, other errors are final.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            why_ = "cannot lock " + path + ": " + std::strerror(errno);
            return;
        }
        if (std::chrono::steady_clock::now() >= give_up) {
            why_ = "another VELDRAN is changing the files in " + folder;
            busy_ = true;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
    }
}

WriteLock::~WriteLock() {
    if (fd_ >= 0) ::close(fd_);  // lets the lock go
}

}  // namespace platform
