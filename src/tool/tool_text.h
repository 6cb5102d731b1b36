#pragma once
// The conversion's messages (a table refused, a field read otherwise than written) in the two
// languages they are given in: English on the command line, whose lines stay English for the
// scripts and logs that read them, and the language spoken in the window's boxes.  Each is
// written once, in Japanese, as the catalogue's key in the context "tool"; its English is the
// English catalogue's.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

struct ToolText {
    std::string english;  // for the command line
    std::string shown;    // in the language spoken, for the window
    ToolText() = default;
    // A value that is the same in every language: a file's name, a number, a field as written.
    ToolText(const std::string& plain) : english(plain), shown(plain) {}  // NOLINT(google-explicit-constructor)
    ToolText(const char* plain) : ToolText(std::string(plain)) {}         // NOLINT(google-explicit-constructor)
    bool empty() const { return english.empty(); }
};

using ToolField = std::pair<std::string_view, ToolText>;

// The message `japanese` (a literal marked Tr_Noop_Ctx("tool", ...)) with its fields filled,
// each field in the message's own language.
ToolText Tool_Text(const char* japanese, std::initializer_list<ToolField> fields = {});
