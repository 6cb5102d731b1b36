/*
 * Swaps the stderr descriptor itself for a temporary file, so that writes bypassing stdio are
 * caught too, then restores it and reads the file back.
 */
#include "platform/quiet_stderr.h"

#include <unistd.h>

namespace platform {

QuietStderr::QuietStderr() {
    std::fflush(stderr);
    file_ = std::tmpfile();
    if (!file_) return;
    saved_ = dup(STDERR_FILENO);
    if (saved_ >= 0 && dup2(fileno(file_), STDERR_FILENO) < 0) {
        close(saved_);
        saved_ = -1;
    }
}

std::string QuietStderr::finish() {
    std::string caught;
    if (saved_ >= 0) {
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
        // The redirected writes moved the offset this file shares, so reading must start over.
        std::rewind(file_);
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) caught.append(buffer, n);
    }
    if (file_) std::fclose(file_);
    file_ = nullptr;
    return caught;
}

}  // namespace platform
