#pragma once
// Keeping two runs of the program off one folder's files.  A lock is an exclusive lock
// (flock) on a lock file in the folder, which the system lets go when the program ends,
// however it ends.  The browser version has one run per page and no such locks: there every
// lock is granted.
#include <string>

namespace platform {

enum class FolderHold {
    Held,        // this run holds the folder (it may have held it already)
    Busy,        // another run holds it
    Unlockable,  // no lock file can be made there (a read-only folder, where nothing is written either)
};
// Holds `folder` for the rest of the run (its lock file .veldran.lock): a game holds its save
// folder so that a second game in it does not save.  `why` says what stands in the way.
FolderHold Hold_Folder(const std::string& folder, std::string& why);
void Release_Folders();  // lets every held folder go (for tests)

// A short lock for one change of a folder's files (its lock file .veldran-write.lock): the
// settings file read again and written, the tool's two data files replaced.  It waits up to
// `wait_ms` for another run to finish its change.  A folder where no lock file can be made
// counts as locked: whatever is written there fails on its own.
class WriteLock {
public:
    WriteLock(const std::string& folder, int wait_ms);
    ~WriteLock();
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    bool Held() const { return held_; }
    const std::string& Why() const { return why_; }  // when not held: "another VELDRAN is changing ..."
    bool Busy() const { return busy_; }              // not held because another run held it all the wait

private:
    int fd_ = -1;
    bool held_ = false;
    bool busy_ = false;
    std::string why_;
};

}  // namespace platform
