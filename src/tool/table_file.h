#pragma once
// Reading the tool's two tables as the author's spreadsheet may have saved them.  The one
// reader of both the window's "バイナリ　変換" and `veldran-tool --convert`:
//   - code page 932, or UTF-8 with or without a byte-order mark (a file that is valid UTF-8
//     and holds text beyond ASCII is UTF-8; anything else is code page 932);
//   - CR LF or LF line ends;
//   - standard CSV quoting ("..." around a field, "" for a quote inside it);
//   - a list column that the spreadsheet turned into a bare number ("015 " saved as 15, "04 "
//     as 4): a bare number has one meaning there, one entry, so it is read as that entry
//     written the table's way, with a note naming the row and the column.
// Anything else that cannot be read as the table means it (a list entry that is not digits
// and a blank, a number field that is not a number, a row cut short, a character the data
// files cannot hold) is refused with a message naming the file, the row's key and the
// column's heading.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TableFile {
    std::string text;                // the table as the tool works on it: plain fields, CR LF
    std::string error;               // why it cannot be converted; "" when it can
    std::vector<std::string> notes;  // one line for each list field read from a bare number
};

// Reads table `kind` (kEnemyTable, kSkillTable) from its bytes; `name` names the file in the
// messages.  The text is filled as far as it can be read even when the table is refused, so
// that the window can still show its rows.
TableFile Parse_Table(int32_t kind, const std::string& bytes, const std::string& name);
// The same from a file; nothing when the file cannot be read.
std::optional<TableFile> Read_Table(int32_t kind, const std::string& path);
