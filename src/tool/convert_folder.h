#pragma once
// The tool's one conversion: both tables of a folder into Teki.dat and Waza.dat, for the
// window's "バイナリ　変換" and for `veldran-tool --convert` alike.
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "tool/tool_text.h"

struct Conversion {
    ToolText error;                  // why nothing was written; empty when both files were
    bool write_failed = false;       // the tables were good but the files could not be written
    bool left_changed = false;       // and the failure left one of them changed all the same
    std::vector<ToolText> notes;     // what the tables' reader read other than as written
    std::string paths[2];            // Teki.dat, Waza.dat in the folder
    size_t records[2] = {0, 0};      // the records written into each
    size_t bytes[2] = {0, 0};
};

// Reads and checks both tables first and refuses when one cannot be read or is malformed; then
// replaces both data files as a pair (platform::Replace_Files, under the folder's write lock), so
// that both are written or neither.
Conversion Convert_Tables(const std::string& dir);

// Convert_Tables for the command line: prints what it wrote to `out`, the notes and problems to
// `err`; returns the exit code (0 done, 1 failed).
int Convert_Folder(const std::string& dir, std::ostream& out, std::ostream& err);
