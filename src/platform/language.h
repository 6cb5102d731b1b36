#pragma once
// The language the game speaks.  Its texts are written in Japanese, and Japanese is the text
// itself; every other language is a gettext catalogue in the program folder
// (locale/<code>/LC_MESSAGES/veldran.mo), whose keys are the Japanese texts.
//
//   platform::Tr("つづき")                       the text in the current language
//   platform::Tr_Ctx("enemy", name)              the same, for a text that one word can mean two ways
//   platform::Fmt(platform::Tr("{name}のターン"), {{"name", who}})   a text with fields
//
// The extraction (tools/extract_texts.py) finds every literal inside Tr and Tr_Ctx, so a text
// the game shows is written as a literal there.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

constexpr const char* kJapanese = "ja";

// The languages there are: "ja" first, then every catalogue in the program folder, by code.
std::vector<std::string> Languages();
// The language's name in itself ("日本語", "English"): its catalogue's translation of "日本語"
// in the context "language name"; the code when it has none.
std::string Language_Name(const std::string& code);

// Switches every text to `code` ("ja" or a catalogue's code).  False with `error` filled when
// the catalogue is missing or cannot be read; the language then stays as it was.  The
// functions given to On_Language_Change run after a change.
bool Set_Language(const std::string& code, std::string& error);
const std::string& Current_Language();
bool Is_Japanese();
// A function to run after every change of language (the window's texts are redone there).
void On_Language_Change(std::function<void()> redo);

// The language a desktop's settings ask for: the first of LANGUAGE (a list split by ':'),
// LC_ALL, LC_MESSAGES and LANG that is set and names one of `available` ("en_GB.UTF-8" names
// "en"); "ja" when none does.  `env` reads a variable (empty when it is not set).
std::string Language_From_Environment(const std::function<std::string(const char*)>& env,
                                      const std::vector<std::string>& available);
// The same for a browser's list of languages ("en-US", "ja").
std::string Language_From_List(const std::vector<std::string>& wanted, const std::vector<std::string>& available);

// The text in the current language; the text itself in Japanese or when the catalogue lacks it.
std::string Tr(std::string_view text);
std::string Tr_Ctx(std::string_view context, std::string_view text);
// The text in the language `code` whatever the current one (a command line's messages stay in
// English while its window speaks the player's language); the text itself in Japanese, when
// `code` has no catalogue or the catalogue lacks the text.
std::string Tr_Ctx_In(const std::string& code, std::string_view context, std::string_view text);
// Marks a text that is translated later, where it is shown (a table's texts): the text itself.
constexpr const char* Tr_Noop(const char* text) { return text; }
constexpr const char* Tr_Noop_Ctx(const char* /*context*/, const char* text) { return text; }

// The text in the language before the last change (to tell a caption that is still the old
// language's form of its text).
std::string Tr_Previous(std::string_view context, std::string_view text);

// Fills the fields of a pattern: "{name}" becomes the value given for name.  A field without a
// value and every other character stay as they are.
using Field = std::pair<std::string_view, std::string>;
std::string Fmt(std::string_view pattern, std::initializer_list<Field> fields);
std::string Fmt(std::string_view pattern, const std::vector<Field>& fields);

// Whether lines of the current language break only between words (at blanks), as English does,
// or between any two characters, as Japanese does.
bool Breaks_Between_Words();

// Texts the current catalogue was asked for and lacks, each once (for the tests that find a
// shown text without a translation); cleared by Set_Language.
const std::vector<std::string>& Missing_Texts();

// Loads a catalogue from any file under a code of its own (the tests' pseudo-language).
bool Load_Language_File(const std::string& code, const std::string& path, std::string& error);

}  // namespace platform
