#include "platform/files_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <random>

#include "platform/files.h"

namespace platform {

namespace {

FileFault g_fault;                // planted by tests: fails the steps it picks
constexpr int kMaxLinkHops = 40;  // as many symbolic links as the system itself follows
constexpr int kNameTries = 100;   // unique names tried before giving up

int planted(FileStep step, const std::string& path) { return g_fault ? g_fault(step, path) : 0; }

std::string reason(int error) { return std::strerror(error); }

// One file of a replacement: where it really is (links followed) and its helpers' names.
struct Target {
    std::string path;    // the file to replace, after every symbolic link
    std::string temp;    // the new content, until renamed over it
    std::string backup;  // the old content, while a later rename may still fail
    bool existed = false;
    struct stat old {};    // the old file, when it existed
    bool renamed = false;  // the new content is in place
};

// Follows the symbolic links from `path` to the file they lead to (which need not exist yet).
bool resolve(const std::string& path, Target& t, std::string& error) {
    std::string p = path;
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                error = p + ": " + reason(errno);
                return false;
            }
            break;  // a new file (or a link to one not there yet)
        }
        if (S_ISLNK(st.st_mode)) {
            if (hops == kMaxLinkHops) {
                error = path + ": too many symbolic links";
                return false;
            }
            std::string target(size_t(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
            ssize_t n = ::readlink(p.c_str(), target.data(), target.size());
            if (n < 0) {
                error = p + ": " + reason(errno);
                return false;
            }
            target.resize(size_t(n));
            p = target.front() == '/' ? target : Folder_Of(p) + "/" + target;
            continue;
        }
        if (!S_ISREG(st.st_mode)) {
            error = p + " " + Not_A_File(st.st_mode) + "; it is left as it is";
            return false;
        }
        t.existed = true;
        t.old = st;
        break;
    }
    t.path = p;
    return true;
}

std::string random_letters() {
    static std::mt19937_64 random;
    static pid_t seeded_for = 0;  // a child of a fork draws names of its own
    if (seeded_for != ::getpid()) {
        seeded_for = ::getpid();
        random.seed(std::random_device{}() ^ uint64_t(seeded_for) ^
                    uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    }
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string s(6, ' ');
    for (char& c : s) c = kLetters[random() % (sizeof kLetters - 1)];
    return s;
}

// Creates a file of a new name beside `path` ("savedata.svd.x7Kq2a.tmp"): no other run, and
// no earlier failure, can have that name.
int create_beside(const std::string& path, const char* role, std::string& name, std::string& error) {
    for (int i = 0; i < kNameTries; ++i) {
        name = path + "." + random_letters() + "." + role;
        if (int fault = planted(FileStep::Create, name)) {
            error = "cannot write " + name + ": " + reason(fault);
            return -1;
        }
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) {
            error = "cannot write " + name + ": " + reason(errno);
            return -1;
        }
    }
    error = "cannot find a free name beside " + path;
    return -1;
}

bool write_all(int fd, const std::string& bytes, const std::string& name, std::string& error) {
    if (int fault = planted(FileStep::Write, name)) {
        error = "cannot write " + name + ": " + reason(fault);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "cannot write " + name + ": " + reason(n < 0 ? errno : EIO);
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Writes `bytes` into a new file beside `t.path` with the old file's permissions, forced to disk.
bool write_beside(Target& t, const std::string& bytes, const char* role, std::string& name, std::string& error) {
    int fd = create_beside(t.path, role, name, error);
    if (fd < 0) {
        name.clear();
        return false;
    }
    bool ok = true;
    if (t.existed) {
        ok = ::fchmod(fd, t.old.st_mode & 07777) == 0;
        if (!ok) error = "cannot give " + name + " the permissions of " + t.path + ": " + reason(errno);
        // Only root can give a file to another owner; it keeps the player's file theirs.
        if (ok && ::geteuid() == 0 && (t.old.st_uid != 0 || t.old.st_gid != 0)) {
            int ignored = ::fchown(fd, t.old.st_uid, t.old.st_gid);
            (void)ignored;
        }
    }
    ok = ok && write_all(fd, bytes, name, error);
    if (ok) {
        int fault = planted(FileStep::Sync, name);
        if (fault || ::fsync(fd) != 0) {
            error = "cannot force " + name + " to disk: " + reason(fault ? fault : errno);
            ok = false;
        }
    }
    if (::close(fd) != 0 && ok) {
        error = "cannot write " + name + ": " + reason(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(name.c_str());
        name.clear();
    }
    return ok;
}

// Keeps the old file's content under a new name: a second link to it, else a copy.
bool keep_backup(Target& t, std::string& error) {
    for (int i = 0; i < kNameTries; ++i) {
        std::string name = t.path + "." + random_letters() + ".old";
        int fault = planted(FileStep::Backup, name);
        if (fault == 0 && ::link(t.path.c_str(), name.c_str()) == 0) {
            t.backup = name;
            return true;
        }
        int why = fault ? fault : errno;
        if (why == EEXIST) continue;
        if (why != EPERM && why != EOPNOTSUPP && why != EMLINK && why != ENOSYS) {
            error = "cannot keep the old " + t.path + " as " + name + ": " + reason(why);
            return false;
        }
        break;  // no hard links here: a copy
    }
    FileBytes old = Read_Regular_File(t.path);
    if (!old.bytes) {
        error = "cannot keep the old " + t.path + ": it " + old.error;
        return false;
    }
    return write_beside(t, *old.bytes, "old", t.backup, error);
}

bool rename_over(const std::string& from, const std::string& to, FileStep step, std::string& error) {
    int fault = planted(step, to);
    if (fault == 0 && ::rename(from.c_str(), to.c_str()) == 0) return true;
    error = "cannot rename " + from + " to " + to + ": " + reason(fault ? fault : errno);
    return false;
}

// Only a failure of the disk itself counts: a folder that cannot be opened or a file system that
// cannot force folders to disk (EINVAL; the browser's storage, which Commit_Files writes) has
// nothing left to do.
bool sync_folder(const std::string& folder, std::string& error) {
    int why = planted(FileStep::SyncFolder, folder);
    if (why == 0) {
        int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return true;
        if (::fsync(fd) != 0) why = errno;
        ::close(fd);
        if (why != EIO && why != ENOSPC && why != EDQUOT) return true;
    }
    error = "the new files are in place, but " + folder + " cannot be forced to disk: " + reason(why);
    return false;
}

void remove_helpers(std::vector<Target>& targets) {
    for (Target& t : targets) {
        if (!t.temp.empty() && !t.renamed) ::unlink(t.temp.c_str());
        if (!t.backup.empty()) ::unlink(t.backup.c_str());
    }
}

// A later rename failed: the files already renamed get their old content back, newest first.
// False when one could not be put back.
bool roll_back(std::vector<Target>& targets, std::string& error) {
    bool all = true;
    for (auto t = targets.rbegin(); t != targets.rend(); ++t) {
        if (!t->renamed) continue;
        std::string failed;
        if (t->existed && rename_over(t->backup, t->path, FileStep::Restore, failed)) {
            t->backup.clear();
        } else if (!t->existed && ::unlink(t->path.c_str()) != 0) {
            failed = "cannot remove the new " + t->path + ": " + reason(errno);
        }
        if (!failed.empty()) {
            error += "; and " + t->path + " could not be put back (" + failed + ")" +
                     (t->backup.empty() ? "" : ": its old content is kept as " + t->backup);
            t->backup.clear();  // the only copy of the old content: it stays
            all = false;
        }
    }
    return all;
}

}  // namespace

void Set_File_Fault(FileFault fault) { g_fault = std::move(fault); }

void Remove_Stale_Temporaries(const std::string& path) {
    Target t;
    std::string ignored;
    if (!resolve(path, t, ignored)) return;
    std::string folder = Folder_Of(t.path), name = t.path.substr(t.path.rfind('/') + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const size_t kLength = name.size() + 1 + 6 + 4;  // NAME.xxxxxx.tmp
    while (const dirent* entry = ::readdir(dir)) {
        std::string other = entry->d_name;
        if (other.size() == kLength && other.rfind(name + ".", 0) == 0 && other.compare(kLength - 4, 4, ".tmp") == 0)
            ::unlink((folder + "/" + other).c_str());
    }
    ::closedir(dir);
}

bool Replace_File(const std::string& path, const std::string& bytes, std::string& error) {
    return Replace_Files({{path, bytes}}, error);
}

bool Replace_Files(const std::vector<FileImage>& files, std::string& error, bool* changed) {
    bool ignored = false;
    bool& left_changed = changed ? *changed : ignored;
    left_changed = false;
    std::vector<Target> targets(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        if (!resolve(files[i].path, targets[i], error)) return false;
        for (size_t j = 0; j < i; ++j)
            if (targets[j].path == targets[i].path) {
                error = targets[i].path + " is to be written twice";
                return false;
            }
    }
    for (size_t i = 0; i < files.size(); ++i)
        if (!write_beside(targets[i], files[i].bytes, "tmp", targets[i].temp, error)) {
            remove_helpers(targets);
            return false;
        }
    for (size_t i = 0; i + 1 < targets.size(); ++i)
        if (targets[i].existed && !keep_backup(targets[i], error)) {
            remove_helpers(targets);
            return false;
        }
    for (Target& t : targets) {
        if (!rename_over(t.temp, t.path, FileStep::Rename, error)) {
            left_changed = !roll_back(targets, error);
            remove_helpers(targets);
            return false;
        }
        t.renamed = true;
    }
    remove_helpers(targets);
    bool synced = true;
    std::vector<std::string> folders;
    for (const Target& t : targets) {
        std::string folder = Folder_Of(t.path);
        bool seen = false;
        for (const std::string& f : folders) seen = seen || f == folder;
        if (!seen) folders.push_back(folder);
    }
    for (const std::string& folder : folders) synced = sync_folder(folder, error) && synced;
    left_changed = !synced;
    return synced;
}

}  // namespace platform
