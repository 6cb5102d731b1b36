// The settings file: any bytes as settings.ini, read, then written back with nothing changed
// and with a few settings changed (the first 8 bytes pick which and to what).  What it writes
// must read back as the settings it wrote, must stay as it is when written again, keeps every
// line that sets nothing in its order and loses no line; with nothing changed it is the file
// itself.
#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "core/game_keys.h"
#include "fuzz_support.h"
#include "platform/settings/settings_file.h"

using platform::Action;
using platform::HostSettings;

namespace {

// Keys the player may choose, those that need quoting in the file among them.
const char* const kKeys[] = {"Q",  "W",     "F", "Space",      "Return", "Left Shift", "Keypad 8",
                             "F5", "Grave", ";", "#",          "\"",     "Backspace",  "Escape",
                             "Up", "M",     "I", "Right Ctrl", "=",      "["};

// The lines without their ends (a last line without one gets the file's own when a line is
// added after it; the ends of unchanged files are held to the byte by the first promise).
// A byte order mark belongs to the file, not to its first line: a file of a mark alone has
// no line, and the writer puts the lines it adds after the mark.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    size_t pos = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(pos, end - pos));
        if (!out.back().empty() && out.back().back() == '\r') out.back().pop_back();
        pos = end + 1;
    }
    return out;
}

bool only_blanks(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// The lines that set nothing (comments, sections, blank lines, stray text) in their order, as
// part of `written`'s lines.
bool plain_lines_kept(const std::string& text, const std::string& written) {
    std::vector<std::string> now = lines_of(written);
    size_t at = 0;
    for (const std::string& line : lines_of(text)) {
        if (line.find('=') != std::string::npos) continue;
        while (at < now.size() && now[at] != line) ++at;
        if (at == now.size()) return false;
        ++at;
    }
    return true;
}

HostSettings changed(HostSettings s, fuzz::Front& front) {
    uint64_t pick = front.Take(8);
    auto part = [pick](int shift, uint64_t range) { return int((pick >> shift) % range); };
    if (pick & 1) s.scale = part(8, 5);
    if (pick & 2) s.fullscreen = !s.fullscreen;
    if (pick & 4) s.music_volume = part(16, 101);
    if (pick & 8) s.effects_volume = part(24, 101);
    if (pick & 16) {  // a key, as the settings screen binds it: refused when another action has it
        Action a = platform::Action_At(part(32, uint64_t(platform::Action_Count())));
        Action taken_by{};
        if (platform::Action_Info(a).on_keys)
            platform::Bind_Key(s, a, *platform::Key_Named(kKeys[part(40, std::size(kKeys))]), taken_by);
    }
    if (pick & 64) s.language = std::array<const char*, 3>{"ja", "en", "auto"}[size_t(part(60, 3))];
    if (pick & 32) {
        Action a = platform::Action_At(part(48, uint64_t(platform::Action_Count())));
        int button = part(56, platform::kPadButtonCount + 1) - 1;  // -1: none
        Action taken_by{};
        platform::Bind_Button(s, a, button, taken_by);
    }
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool game_actions = (Install_Game_Actions(), true);  // the file names the game's actions
    (void)game_actions;
    fuzz::Front front(data, size);
    fuzz::Front choice = front;  // the first 8 bytes, read again for the changes
    front.Take(8);
    const std::string text = front.Rest();
    std::vector<platform::SettingsProblem> problems;
    const HostSettings read = platform::Parse_Settings(text, problems);

    std::string same = platform::Write_Settings(text, read);
    if (!only_blanks(text)) fuzz::Expect(same == text, "written with nothing changed, the file is the file itself");
    problems.clear();
    fuzz::Expect(platform::Parse_Settings(same, problems) == read, "a file written unchanged reads back the same");

    const HostSettings wanted = changed(read, choice);
    const std::string written = platform::Write_Settings(text, wanted);
    problems.clear();
    fuzz::Expect(platform::Parse_Settings(written, problems) == wanted,
                 "what it writes reads back as the settings written");
    fuzz::Expect(platform::Write_Settings(written, wanted) == written, "written again, nothing changes");
    if (!only_blanks(text)) {
        fuzz::Expect(lines_of(written).size() >= lines_of(text).size(), "no line of the file is lost");
        fuzz::Expect(plain_lines_kept(text, written), "the lines that set nothing stay, in their order");
    }
    return 0;
}
