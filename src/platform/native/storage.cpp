// On the desktop a closed file is in the file system already: nothing is left to commit.
#include "platform/files.h"

namespace platform {

bool Commit_Files() { return true; }

}  // namespace platform
