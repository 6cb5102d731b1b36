#pragma once
// Splits a media-control command string into its verb, device alias and arguments.
#include <string>
#include <vector>

namespace platform {

struct MediaCommand {
    std::string verb;                // lower case: open, status, play, stop, close, ...
    std::string device;              // open: the file path; otherwise the alias (lower case)
    std::vector<std::string> words;  // what follows, lower case ("alias", "bgm5" / "mode" / "from", "0")
};

// False when the text is not a command at all (empty, or an unterminated quote).
bool Parse_Media_Command(const std::string& text, MediaCommand& out);

}  // namespace platform
