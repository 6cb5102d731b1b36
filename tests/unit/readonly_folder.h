/*
 * Tries ever stronger ways of stopping writes to a folder and keeps the first one that a real
 * write attempt confirms. The constructor does the work in up to three stages, calling can_write()
 * after each, and ends with either how_ or why_not_ filled in, so a test asks ok() before it
 * relies on the folder. The flags record which changes were made, and the destructor takes exactly
 * those back.
 */
#pragma once
// Makes a folder unwritable in a way that holds for root as well, and undoes it afterwards.
// Folder permissions stop an ordinary user only; for root the folder is made immutable
// (chattr +i) or covered by a read-only bind mount of itself, whichever the system allows.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fixture {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::filesystem::path& dir) : dir_(dir) {
        namespace fs = std::filesystem;
        fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
        chmodded_ = true;
        if (!can_write()) { how_ = "folder permissions"; return; }
        if (set_immutable(true)) {
            immutable_ = true;
            if (!can_write()) { how_ = "the immutable attribute"; return; }
        }
        // Linux ignores MS_RDONLY on the bind itself, so a second, remounting call sets it.
        // mounted_ is set in between, so that the bind is undone even when the remount fails.
        if (::mount(dir_.c_str(), dir_.c_str(), nullptr, MS_BIND, nullptr) == 0) {
            mounted_ = true;
            if (::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0 && !can_write()) {
                how_ = "a read-only bind mount";
                return;
            }
        }
        why_not_ = "neither folder permissions, the immutable attribute nor a read-only bind mount stop writing here";
    }
    ~ReadOnlyFolder() {
        // The reverse of the constructor's order: the attribute cannot be changed through a
        // read-only mount, nor the permissions while the folder is immutable.
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
        if (immutable_) set_immutable(false);
        if (chmodded_) std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool ok() const { return why_not_.empty(); }
    const std::string& how() const { return how_; }
    const std::string& why_not() const { return why_not_; }

private:
    bool can_write() const {
        std::filesystem::path probe = dir_ / ".write_probe";
        int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) return false;
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }
    bool set_immutable(bool on) const {
        int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            // Only the one bit changes; the folder's other attributes are written back as they
            // were read.
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    std::filesystem::path dir_;
    bool chmodded_ = false, immutable_ = false, mounted_ = false;
    std::string how_, why_not_;
};

}  // namespace fixture
