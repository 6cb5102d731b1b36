// Folder locks in the browser: the page runs one game, and its storage belongs to it, so every
// lock is granted.
#include "platform/files_lock.h"

namespace platform {

FolderHold Hold_Folder(const std::string&, std::string&) { return FolderHold::Held; }

void Release_Folders() {}

WriteLock::WriteLock(const std::string&, int) : held_(true) {}

WriteLock::~WriteLock() { static_cast<void>(fd_); }  // no lock file was opened here

}  // namespace platform
