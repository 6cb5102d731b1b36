/*
 * Cuts a command at blanks into words, then sorts them by place: the first is the verb, the second
 * the device, the rest arguments. The output is written only once the whole text has parsed, so a
 * failed parse leaves the caller's struct as it was.
 */
#include "platform/media/media_command.h"

#include <cctype>

namespace platform {

namespace {

// The cast matters: tolower is undefined for negative values, which a plain char above 0x7F may
// be.
std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

bool Parse_Media_Command(const std::string& text, MediaCommand& out) {
    std::vector<std::string> words;
    // Runs parallel to words, so a quoted argument can keep its case below.
    std::vector<bool> quoted;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t') { ++i; continue; }
        if (text[i] == '"') {  // a quoted word keeps its blanks: file paths
            size_t close = text.find('"', i + 1);
            if (close == std::string::npos) return false;
            words.push_back(text.substr(i + 1, close - i - 1));
            quoted.push_back(true);
            i = close + 1;
            continue;
        }
        size_t end = text.find_first_of(" \t", i);
        if (end == std::string::npos) end = text.size();
        words.push_back(text.substr(i, end - i));
        quoted.push_back(false);
        i = end;
    }
    // A verb alone is refused too, since each command needs a device.
    if (words.size() < 2) return false;
    out.verb = lower(words[0]);
    // Aliases are matched without regard to case; a file path keeps its case.
    out.device = out.verb == "open" ? words[1] : lower(words[1]);
    out.words.clear();
    for (size_t w = 2; w < words.size(); ++w) out.words.push_back(quoted[w] ? words[w] : lower(words[w]));
    return true;
}

}  // namespace platform
