// The catalogue reader against what msgfmt writes, the language chosen from a desktop's
// settings, fields, line breaking between words and a scene page laid out for the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game_test.h"
#include "core/texts.h"
#include "platform/catalogue.h"
#include "platform/files.h"
#include "platform/forms/caption.h"
#include "platform/language.h"
#include "script/scene_text.h"

namespace {

namespace fs = std::filesystem;

const char* const kPo =
    "msgid \"\"\n"
    "msgstr \"Content-Type: text/plain; charset=UTF-8\\nLanguage: en\\n\"\n\n"
    "msgid \"つづき\"\nmsgstr \"Next\"\n\n"
    "msgctxt \"enemy\"\nmsgid \"兵士\"\nmsgstr \"Soldier\"\n\n"
    "msgid \"兵士\"\nmsgstr \"Private\"\n\n"
    "msgid \"まだ\"\nmsgstr \"\"\n";

// The .po above compiled by msgfmt in the given byte order; empty when msgfmt failed.
std::string compiled(const fs::path& dir, const char* endianness) {
    fs::create_directories(dir);
    std::ofstream(dir / "t.po") << kPo;
    std::string command = "msgfmt --endianness=" + std::string(endianness) + " -o '" + (dir / "t.mo").string() + "' '" +
                          (dir / "t.po").string() + "'";
    if (std::system(command.c_str()) != 0) return {};
    return platform::Read_File((dir / "t.mo").string()).value_or("");
}

fs::path scratch() { return fs::temp_directory_path() / ("veldran_language_" + std::to_string(::getpid())); }

TEST(Catalogue, ReadsWhatMsgfmtWritesInEitherByteOrder) {
    for (const char* order : {"little", "big"}) {
        SCOPED_TRACE(order);
        std::string bytes = compiled(scratch(), order);
        ASSERT_FALSE(bytes.empty()) << "msgfmt failed";
        platform::Catalogue c;
        std::string error;
        ASSERT_TRUE(c.Read(bytes, error)) << error;
        EXPECT_EQ(c.Find("", "つづき").value_or("?"), "Next");
        EXPECT_EQ(c.Find("enemy", "兵士").value_or("?"), "Soldier");  // a context of its own
        EXPECT_EQ(c.Find("", "兵士").value_or("?"), "Private");
        EXPECT_FALSE(c.Find("", "まだ"));  // untranslated: the Japanese stands
        EXPECT_FALSE(c.Find("skill", "つづき"));
        EXPECT_EQ(c.Header("Language"), "en");
    }
    fs::remove_all(scratch());
}

TEST(Catalogue, RefusesWhatIsNoCatalogueOrPointsOutsideItself) {
    std::string bytes = compiled(scratch(), "little");
    fs::remove_all(scratch());
    ASSERT_FALSE(bytes.empty());
    std::string cut = bytes.substr(0, bytes.size() - 20);  // the last texts are gone
    std::string wrong_magic = bytes;
    wrong_magic[0] = 'x';
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""}, {"a text file", "msgid \"\"\nmsgstr \"\"\n"}, {"cut short", cut}, {"magic", wrong_magic}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Catalogue cat;
        std::string error;
        EXPECT_FALSE(cat.Read(c.bytes, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(cat.Size(), 0u);
    }
}

TEST(Language, ChosenFromTheDesktopsSettings) {
    struct Case {
        const char *language, *lc_all, *lc_messages, *lang, *expected;
    } cases[] = {
        {"", "", "", "en_GB.UTF-8", "en"},
        {"", "", "", "ja_JP.UTF-8", "ja"},
        {"", "", "", "C", "ja"},                 // no language: Japanese
        {"", "", "", "de_DE.UTF-8", "ja"},       // one without a catalogue: Japanese
        {"de:en", "", "", "de_DE.UTF-8", "en"},  // LANGUAGE's list, first match
        {"", "fr_FR", "en_US", "ja_JP", "ja"},   // LC_ALL counts first, before LC_MESSAGES
        {"", "", "en_US", "ja_JP", "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + "|" + c.lc_all + "|" + c.lc_messages + "|" + c.lang);
        auto env = [&](const char* name) -> std::string {
            std::string n = name;
            return n == "LANGUAGE"      ? c.language
                   : n == "LC_ALL"      ? c.lc_all
                   : n == "LC_MESSAGES" ? c.lc_messages
                                        : c.lang;
        };
        EXPECT_EQ(platform::Language_From_Environment(env, {"ja", "en"}), c.expected);
    }
    EXPECT_EQ(platform::Language_From_List({"fr-FR", "en-US", "ja"}, {"ja", "en"}), "en");
    EXPECT_EQ(platform::Language_From_List({}, {"ja", "en"}), "ja");
}

TEST(Language, FieldsAreFilledByNameInAnyOrder) {
    EXPECT_EQ(platform::Fmt("{b} and {a}, {a}", {{"a", "1"}, {"b", "2"}}), "2 and 1, 1");
    EXPECT_EQ(platform::Fmt("{enemy}があらわれた！", {{"enemy", "スライム"}}), "スライムがあらわれた！");
    EXPECT_EQ(platform::Fmt("{unknown} {", {{"a", "1"}}), "{unknown} {");  // left as it is
}

struct LanguageOfTheGame : test_support::GameDataTest {};

// A catalogue under the program folder's locale/: switching to it and back to Japanese.
TEST_F(LanguageOfTheGame, SwitchesAndComesBackWithoutACatalogueForJapanese) {
    fs::path dir = scratch();
    std::string bytes = compiled(dir, "little");
    ASSERT_FALSE(bytes.empty());
    std::string error;
    ASSERT_TRUE(platform::Load_Language_File("xx", (dir / "t.mo").string(), error)) << error;
    EXPECT_EQ(platform::Tr("つづき"), "Next");
    EXPECT_EQ(platform::Tr_Ctx("enemy", "兵士"), "Soldier");
    EXPECT_EQ(platform::Tr("まだ"), "まだ");
    EXPECT_TRUE(platform::Breaks_Between_Words());
    const std::vector<std::string>& missing = platform::Missing_Texts();  // "まだ" has no translation
    EXPECT_NE(std::find(missing.begin(), missing.end(), "まだ"), missing.end());
    ASSERT_TRUE(platform::Set_Language(platform::kJapanese, error));
    EXPECT_EQ(platform::Tr("つづき"), "つづき");
    EXPECT_FALSE(platform::Breaks_Between_Words());
    EXPECT_FALSE(platform::Set_Language("zz", error));  // no catalogue: refused, Japanese stays
    EXPECT_EQ(platform::Current_Language(), "ja");
    fs::remove_all(dir);
}

// A text asked for in another language than the one spoken (the tool's English lines while its
// window speaks Japanese), and in one that has no catalogue: the text itself.
TEST_F(LanguageOfTheGame, ATextInAnotherLanguageLeavesTheCurrentOneAlone) {
    std::string error;
    ASSERT_TRUE(platform::Set_Language(platform::kJapanese, error)) << error;
    EXPECT_EQ(platform::Tr_Ctx_In("en", "tool", "変換完了"), "Conversion done");
    EXPECT_EQ(platform::Tr_Ctx("tool", "変換完了"), "変換完了");
    EXPECT_EQ(platform::Current_Language(), "ja");
    EXPECT_EQ(platform::Tr_Ctx_In("zz", "tool", "変換完了"), "変換完了");
}

// The skills a level-up teaches, named in the language with its mark between two names.
TEST_F(LanguageOfTheGame, LearnedSkillsAreListedWithTheLanguagesMarkBetween) {
    struct Case {
        const char* language;
        const char* list;
        const char* shown;
    };
    const Case cases[] = {
        {"ja", "めいそう ファイア ", "めいそう ファイア "},
        {"en", "めいそう ファイア ", "Meditate, Fire "},
        {"en", "ヒール ", "Heal "},
        {"en", "", ""},
    };
    for (const Case& c : cases) {
        std::string error;
        ASSERT_TRUE(platform::Set_Language(c.language, error)) << error;
        EXPECT_EQ(Skill_Names(c.list), c.shown) << c.language << " " << c.list;
    }
    std::string error;
    platform::Set_Language(platform::kJapanese, error);
}

// A fixed caption follows the language; one the game has set since keeps what it was given.
TEST_F(LanguageOfTheGame, FixedCaptionsFollowAChangeOthersStay) {
    fs::path dir = scratch();
    ASSERT_FALSE(compiled(dir, "little").empty());
    Control* fixed = Command3[0];
    Control* set_since = Command3[1];
    platform::Set_Fixed_Caption(*fixed, "つづき");
    platform::Set_Fixed_Caption(*set_since, "つづき");
    set_since->Caption = "ほかの";
    std::string error;
    ASSERT_TRUE(platform::Load_Language_File("xx", (dir / "t.mo").string(), error)) << error;
    EXPECT_EQ(fixed->Caption, "Next");
    EXPECT_EQ(set_since->Caption, "ほかの");
    ASSERT_TRUE(platform::Set_Language(platform::kJapanese, error));
    EXPECT_EQ(fixed->Caption, "つづき");
    fs::remove_all(dir);
}

TEST_F(LanguageOfTheGame, WordsStayWholeAndNumbersToo) {
    platform::FontSpec font{"ＭＳ ゴシック", 9.75, true};
    int width = platform::Text_Width("aaaa bbbb", font);
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"aaaa bbbb cccc", {"aaaa bbbb", "cccc"}},       // the blank at the break is dropped
        {"aaaa 12345678", {"aaaa", "12345678"}},         // a number moves whole
        {"aaaaaaaaaaaaaaaa", {"aaaaaaaaa", "aaaaaaa"}},  // a word longer than the line breaks after all
        {"aa\nbb", {"aa", "bb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> lines = platform::Wrap_Text(c.text, font, width, true, true);
        for (const std::string& line : lines) EXPECT_LE(platform::Text_Width(line, font), width) << line;
        if (std::string(c.text) != "aaaaaaaaaaaaaaaa") EXPECT_EQ(lines, c.lines);
        else EXPECT_EQ(lines.size(), 2u);
    }
}

// A translated page is broken where the window breaks it and runs on to further pages, each
// of at most the window's lines; every step of the text is still there.
TEST_F(LanguageOfTheGame, APageLaidOutKeepsItsStepsAndFitsTheWindow) {
    platform::FontSpec font{"ＭＳ ゴシック", 9.75, true};
    std::string page =
        "\\g03The \\s of old walked on and on, far into the night. \\kShe rested then, and woke up "
        "fresh in the morning, ready for the next floor of the castle.";
    std::vector<SceneStep> steps = Lay_Out_Steps(Scene_Steps(page, "Jeanne"), font, 150, 3, true);
    int pictures = 0, names = 0, restores = 0, pages = 1, lines = 1;
    std::string line, shown;
    for (const SceneStep& s : steps) {
        if (s.kind == SceneStep::Picture) {
            ++pictures;
            EXPECT_EQ(s.picture, 3);
        }
        if (s.kind == SceneStep::Name) {
            ++names;
            EXPECT_EQ(s.text, "Jeanne");
        }
        if (s.kind == SceneStep::Restore) ++restores;
        if (s.kind == SceneStep::Character || s.kind == SceneStep::Name) line += s.text;
        if (s.kind == SceneStep::LineBreak || s.kind == SceneStep::PageBreak) {
            EXPECT_LE(platform::Text_Width(line, font), 150) << line;
            EXPECT_NE(line.back(), ' ');
            shown += line + " ";
            line.clear();
            lines = s.kind == SceneStep::PageBreak ? 1 : lines + 1;
            pages += s.kind == SceneStep::PageBreak;
            EXPECT_LE(lines, 3);
        }
    }
    shown += line;
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(names, 1);
    EXPECT_EQ(restores, 1);
    EXPECT_GE(pages, 2);
    EXPECT_EQ(shown,
              "The Jeanne of old walked on and on, far into the night. She rested then, and woke up fresh in "
              "the morning, ready for the next floor of the castle.");
}

TEST(SceneText, PagesAreKeyedWithRealLineBreaks) {
    EXPECT_EQ(Page_Key("「あ」\\n「い」\\s"), "「あ」\n「い」\\s");
    EXPECT_EQ(Page_From_Key("a\nb"), "a\\nb");
}

}  // namespace
