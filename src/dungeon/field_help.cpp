// The key help at the foot of the field status column: each hot key by the key the player
// bound to it in the settings ("F:ステータス" once status is on F), in SDL's key names as the
// settings file writes them, shortened where a long name would not fit the column.
#include <algorithm>
#include <utility>
#include <vector>

#include "dungeon/dungeon.h"
#include "platform/settings/settings_state.h"
#include "platform/text.h"
#include "platform/utf8.h"
#include "core/texts.h"
#include "core/window.h"
#include "core/program_state.h"
#include "core/game_keys.h"

uint64_t FieldHelpRevision = 0;

namespace {

using platform::Action;

// A help line: its pattern, with a field for each key it names, and the action of each field.
struct HelpLine {
    const char* pattern;
    std::vector<std::pair<const char*, Action>> keys;
};

// The key help's lines below "↓のキーを押す", top to bottom.
const std::vector<HelpLine> kHelpLines = {
    {Tr_Noop("{save}:SAVE {load}:LOAD"), {{"save", actions::Save}, {"load", actions::Load}}},
    {Tr_Noop("{key}:AUTO MAPPING"), {{"key", actions::Automap}}},
    {Tr_Noop("{key}:ステータス"), {{"key", actions::Status}}},
    {Tr_Noop("{key}:オプション"), {{"key", actions::Options}}},
    {Tr_Noop("{key}:アイテム屋"), {{"key", actions::Shop}}},
};

// The words that begin SDL's names of the keypad's keys and of the modifiers on both sides.
const std::pair<std::u32string, std::u32string> kShortWords[] = {
    {U"Keypad ", U"KP"}, {U"Left ", U"L"}, {U"Right ", U"R"}};

// The line with the names as shown: each one's first `kept` characters, and a "." where it
// was cut.
std::string filled(const HelpLine& line, const std::vector<std::u32string>& names, const std::vector<size_t>& kept) {
    std::string text = Tr(line.pattern);
    for (size_t i = 0; i < line.keys.size(); ++i) {
        std::string name = platform::Utf8_Encode(names[i].substr(0, kept[i]));
        if (kept[i] < names[i].size()) name += ".";
        text = Fmt(text, {{line.keys[i].first, name}});
    }
    return text;
}

}  // namespace

std::string Field_Help_Line(const std::vector<std::string>& key_names, size_t line, const platform::FontSpec& font,
                            int width) {
    if (line >= kHelpLines.size()) return "";
    const HelpLine& help = kHelpLines[line];
    std::vector<std::u32string> names(help.keys.size());  // a name not given stays empty
    for (size_t i = 0; i < names.size() && i < key_names.size(); ++i) names[i] = platform::Utf8_Decode(key_names[i]);
    std::vector<size_t> kept(names.size());
    for (size_t i = 0; i < names.size(); ++i) kept[i] = names[i].size();
    auto fits = [&] { return platform::Text_Width(filled(help, names, kept), font) <= width; };
    if (fits()) return filled(help, names, kept);
    // Too wide: SDL's long words go first ("Left Shift" is "LShift", "Keypad 8" "KP8") and
    // then the blanks, then the longest name loses its last characters one at a time, marked
    // by a ".".
    for (std::u32string& name : names) {
        for (const auto& [word, short_form] : kShortWords)
            if (name.starts_with(word)) name = short_form + name.substr(word.size());
        std::erase(name, U' ');
    }
    for (size_t i = 0; i < names.size(); ++i) kept[i] = names[i].size();
    while (!fits()) {
        auto longest = std::max_element(kept.begin(), kept.end());
        if (*longest <= 1) break;  // one character each: nothing shorter can be shown
        --*longest;
    }
    return filled(help, names, kept);
}

std::string Field_Help_Text(const platform::FontSpec& font, int width) {
    std::string text;
    for (size_t line = 0; line < kHelpLines.size(); ++line) {
        std::vector<std::string> names;
        for (const auto& [field, action] : kHelpLines[line].keys)
            names.push_back(platform::Key_Name(platform::Settings().key(action)));
        if (line > 0) text += CrLf;
        text += Field_Help_Line(names, line, font, width);
    }
    return text;
}

void Refresh_Field_Help() {
    if (platform::Settings_Changes() == FieldHelpRevision) return;
    Draw_Field_Status();
}
