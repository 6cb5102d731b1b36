#pragma once
// Reading the tool's two tables as the author's spreadsheet may have saved them.  The one
// reader of both the window's "バイナリ　変換" and `veldran-tool --convert`:
//   - code page 932, or UTF-8 with or without a byte-order mark (a file that is valid UTF-8
//     and holds text beyond ASCII is UTF-8; anything else is code page 932);
//   - CR LF or LF line ends;
//   - standard CSV quoting ("..." around a field, "" for a quote inside it);
//   - a list column that the spreadsheet turned into a bare number ("015 " saved as 15, "04 "
//     as 4): a bare number has one meaning there, one entry, so it is read as that entry
//     written the table's way, with a note naming the row and the column;
//   - a fraction in a number column (20.5): stored as the nearest whole number, halves to the
//     even one (20), with a note.
// Anything else that cannot be read as the table means it (a list entry that is not digits
// and a blank, a number field that is not a number, a row cut short, a column too many, a
// character the data files cannot hold) is refused with a message naming the file, the row's
// key and the column's heading (tool/tool_text.h: in English and in the language spoken); so
// is a row the tool would leave out or take for another without a word: a key twice, a key out
// of range (*000, skills above *099) or not of the form "*" and three digits (*1, *-01, *1000,
// 001).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tool/tool_text.h"

struct TableFile {
    std::string text;             // the table as the tool works on it: plain fields, CR LF
    ToolText error;               // why it cannot be converted; empty when it can
    std::vector<ToolText> notes;  // one line for each field read other than as written
    bool read = true;             // false: the file itself could not be read (`error` says why)
};

constexpr size_t kTableLimit = size_t(16) << 20;  // no designer's table comes near this length

// Reads table `kind` (kEnemyTable, kSkillTable) from its bytes; `name` names the file in the
// messages.  The text is filled as far as it can be read even when the table is refused, so
// that the window can still show its rows.
TableFile Parse_Table(int32_t kind, const std::string& bytes, const std::string& name);
// The same from a file (a regular file only); when it cannot be read, `read` is false and the
// error names the file and why.
TableFile Read_Table(int32_t kind, const std::string& path);
