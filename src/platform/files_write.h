#pragma once
// Replacing files whole.  Every file the game and the tool write (the save, the settings file,
// Teki.dat and Waza.dat) goes through here, so that a crash, a full disk or a second run of the
// program never leaves one half written or mixed with another's bytes.
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Replaces the file at `path` with `bytes`: they go to a temporary file of a name of its own in
// the same folder, are forced to disk, and the temporary is renamed over the file; then the
// folder is forced to disk.  A symbolic link is written through: its target is replaced and
// the link stays.  The new file keeps the old one's permissions.  Refused: a path where
// something other than a regular file stands (a directory, a device, a FIFO).  On any failure
// the temporary is removed, the file stays as it was and `error` says what failed.
bool Replace_File(const std::string& path, const std::string& bytes, std::string& error);

struct FileImage {
    std::string path;
    std::string bytes;
};

// Replaces several files so that a failure leaves every one as it was: all are written beside
// their places first; every file but the last keeps its old content under a backup name (a
// hard link, or a copy where the file system has none) until the last rename has succeeded,
// and is put back from it when a later rename fails.  (A crash between two of the renames,
// microseconds apart, can still leave the new first file beside the old second one.)
// `changed`, when given, tells after a failure whether a file was left changed all the same:
// an old content that could not be put back, or new files in place in a folder that could not
// be forced to disk.
bool Replace_Files(const std::vector<FileImage>& files, std::string& error, bool* changed = nullptr);

// Removes the temporaries that replacements of `path` left when the program was killed
// mid-write ("savedata.svd.x7Kq2a.tmp").  Only for a caller that holds the lock every writer of
// the file takes, so that no replacement is under way.  (Backups, ".old", stay: a failed putting
// back names one as the only copy of the old content.)
void Remove_Stale_Temporaries(const std::string& path);

// The steps of a replacement, for tests that make one of them fail.
enum class FileStep { Create, Write, Sync, Backup, Rename, Restore, SyncFolder };
// Returns an errno value to fail the step with (the path is the file the step works on), or 0.
using FileFault = std::function<int(FileStep step, const std::string& path)>;
void Set_File_Fault(FileFault fault);  // an empty function: no planted faults

}  // namespace platform
