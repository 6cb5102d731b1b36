// The conversion tool: reading the tables, its lists, its panels and the conversion.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "persist/data_files.h"
#include "persist/record_io.h"
#include "persist/records.h"
#include "persist_fixture.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/language.h"
#include "platform/files_write.h"
#include "core/program_state.h"
#include "core/skill_record.h"
#include "core/status_record.h"
#include "shell/modules.h"
#include "tool/convert_folder.h"
#include "tool/form2.h"
#include "tool/table_file.h"
#include "tool/tool_tables.h"

namespace {

// Two kinds of row share the table: a skill row starts with * and gives name, WP cost, effect
// number and amount; an effect row starts with % and is reached through that effect number. Skill
// 5 names effect 11, so its field use (0) and its description come from the %11 row.
const std::string kSkills =
    "*番号,ワザ名,消費Wp,効果No,効果量,$\r\n"
    "*001,ヒール,4,1,40,$\r\n"
    "*002,,12,1,220,$\r\n"  // no name: not listed
    "*005,めいそう,0,11,25,$\r\n"
    "%01,1,HPを回復する,$\r\n"
    "%11,0,ダメージをあたえる,$\r\n";

// Rows as a spreadsheet may hold them: names padded with blanks, the heroine's learning table
// in the third field of row 999.
const std::string kEnemies =
    "*番号,名前,画像,カラー画像,HP,WP,攻撃,防御,経験値,お金,とくぎ,通じないとくぎ,$\r\n"
    "*001,兵士-梅    ,1,1,20,0,9,3,2,3,,,$\r\n"
    "\r\n"
    "*005,兵士-竹    ,1,1,61,12,37,10,10,7,015 ,,$\r\n"
    "*999,主人公     ,01=01 02=14 19=04 ,$,,,,,,,,,\r\n";

std::string game_folder() { return fixture::Program_Dir(); }

// The tables' messages in English come from the English catalogue of the program folder.
struct ToolTables : ::testing::Test {
    void SetUp() override { fixture::Use_Game_Folder(); }
};

// Decodes the records one after another until the bytes run out; no count stands in front of them.
// `kind` picks the record type, as the bytes are read differently for enemies and skills. A record
// that does not decode gives the single entry -1 in place of the numbers gathered so far, so a
// damaged file cannot pass for a shorter good one.
std::vector<int32_t> record_numbers(const std::string& bytes, int32_t kind) {
    std::vector<int32_t> out;
    RecordReader in(bytes);
    while (!in.At_End()) {
        StatusRecord s;
        SkillRecord k;
        bool ok = kind == kEnemyTable ? Read_Record(in, s) : Read_Record(in, k);
        if (!ok) return {-1};
        out.push_back(kind == kEnemyTable ? s.No : k.No);
    }
    return out;
}

}  // namespace

TEST_F(ToolTables, FieldValues) {
    // Reading stops at the first character that is no part of a number: " 7x" gives 7 and "01=01"
    // gives 1. A text that starts with $ gives 0 even when another row follows it, so the 002 of
    // the next line is not picked up. Halves go to the even neighbour, hence 12.5 gives 12 but
    // 13.5 gives 14.
    struct Case { const char* text; int32_t value; } cases[] = {
        {"12", 12}, {" 7x", 7}, {"", 0}, {"$", 0}, {"$\r\n*002", 0}, {"12.5", 12}, {"13.5", 14}, {"-4", -4}, {"01=01", 1}};
    for (const Case& c : cases) EXPECT_EQ(Field_Value(c.text), c.value) << c.text;
}

TEST_F(ToolTables, EnemyRowOfATable) {
    StatusRecord r;
    ASSERT_TRUE(Enemy_From_Table(kEnemies, 5, r));
    EXPECT_EQ(r.No, 5);
    EXPECT_EQ(r.Level, 5);
    EXPECT_EQ(r.Name, "兵士-竹    ") << "names keep their padding";
    // The one HP field fills both HP and MaxHP (61). Attacks is read from the thirteenth field,
    // where this row has $, and $ counts as 0. No field after the key holds the 5 expected in
    // GaugeBase.
    EXPECT_EQ(std::vector<int>({r.Pic, r.ColorPic, r.HP, r.MaxHP, r.WP, r.Ofe, r.Def, r.Exp, r.Money, r.Attacks, r.GaugeBase}),
              std::vector<int>({1, 1, 61, 61, 12, 37, 10, 10, 7, 0, 5}));
    EXPECT_EQ(r.SkillList, "015 ");
    EXPECT_EQ(r.ImmuneList, "");
    // A value that no row of the table holds, set so that the failed lookup below can be seen to
    // leave it alone.
    r.HP = 77;
    EXPECT_FALSE(Enemy_From_Table(kEnemies, 41, r));
    EXPECT_EQ(r.Name, "");
    EXPECT_EQ(r.HP, 77) << "a missing row only empties the name";
}

TEST_F(ToolTables, HeroRowCarriesTheLearningTableInItsName) {
    StatusRecord r;
    ASSERT_TRUE(Enemy_From_Table(kEnemies, 999, r)) << "a table that holds it in the third field";
    EXPECT_EQ(r.Name, "01=01 02=14 19=04 ");
    // Ordinary rows hold the picture number in the third field, and "01=01 ..." would read as 1
    // there. The 0 shows that the learning table is not taken for a picture as well.
    EXPECT_EQ(r.Pic, 0);
}

TEST_F(ToolTables, LastFieldOfTheTextEndsAtItsEnd) {
    StatusRecord r;
    // This row has neither $ nor a line break, so its thirteenth field ends with the string. The 9
    // standing in the place of $ becomes Attacks.
    ASSERT_TRUE(Enemy_From_Table("*001,a,1,1,2,3,4,5,6,7,001 ,02 ,9", 1, r));
    EXPECT_EQ(r.Attacks, 9);
    EXPECT_EQ(r.ImmuneList, "02 ");
    // The fields after the third do not exist here, and reading them must yield 0 instead of
    // running past the end. The lookup still succeeds because the key was found.
    ASSERT_TRUE(Enemy_From_Table("*001,a,1", 1, r)) << "a row cut short reads empty fields";
    EXPECT_EQ(r.Pic, 1);
    EXPECT_EQ(r.HP, 0);
}

TEST_F(ToolTables, SkillRowsAndEffects) {
    SkillRecord k;
    ASSERT_TRUE(Skill_From_Table(kSkills, 5, k));
    EXPECT_EQ(k.Name, "めいそう");
    EXPECT_EQ(k.WpCost, 0);
    EXPECT_EQ(k.EffectNo, 11);
    EXPECT_EQ(k.Amount, 25);
    EXPECT_EQ(k.Description, "ダメージをあたえる");
    EXPECT_EQ(k.FieldUse, 0);
    StatusRecord work;
    std::vector<std::string> entries = Skill_Entries(kSkills, work);
    // Skill 2 is missing although its effect row exists, because it has no name. Three blanks and
    // a tab follow each name whatever its length, and the description comes from the effect row:
    // 001 uses %01, 005 uses %11.
    EXPECT_EQ(entries, std::vector<std::string>({"001 ヒール   \tHPを回復する", "005 めいそう   \tダメージをあたえる"}));
}

TEST_F(ToolTables, EnemyListLeavesOutNamelessRows) {
    const std::string table = "*001,a,1,1,1,1,1,1,1,1,,,$\r\n*004,,1,1,1,1,1,1,1,1,,,$\r\n*003,c,1,1,1,1,1,1,1,1,,,$\r\n";
    StatusRecord work;
    int calls = 0;
    // The list is built by trying the numbers, not by walking the rows. A table of three rows
    // therefore still calls the hook 999 times, once for each possible enemy number, found or not.
    std::vector<std::string> entries = Enemy_Entries(table, work, [&](const std::string&) { ++calls; });
    EXPECT_EQ(entries, std::vector<std::string>({"001 a", "003 c"}));
    EXPECT_EQ(calls, 999) << "the hook runs after every number";
}

TEST_F(ToolTables, CheckNamesTheBrokenLine) {
    struct Case { int32_t kind; std::string table, message; } cases[] = {
        {kEnemyTable, "*番号\r\n*001,a,1,1,1,1,1,1,1,1,,\r\n", "t.csv line 2, row *001, column $: the row ends"},
        {kEnemyTable, "*001,a,1,1,1,1,1,1,1,1,,,x\r\n", "row *001, column $: must be the row end"},
        {kEnemyTable, "*001,a,1,1,HP,1,1,1,1,1,,,$\r\n", "row *001, column HP: must be a number"},
        {kEnemyTable, "no rows\r\n", "no keyed rows"},
        {kSkillTable, "*001,a,4,3,40,$\r\n%01,1,x,$\r\n", "row *001, column 効果No: no effect row %03"},
        {kSkillTable, "*001,a,4,1,40,$\r\n%01,12,x,$\r\n", "line 2, row %01, column フィールド"},
    };
    for (const Case& c : cases) {
        TableFile t = Parse_Table(c.kind, c.table, "t.csv");
        EXPECT_NE(t.error.english.find(c.message), std::string::npos) << t.error.english;
    }
    EXPECT_EQ(Parse_Table(kSkillTable, kSkills, "t.csv").error.english, "");
}

TEST_F(ToolTables, ReadsEveryEncodingAndQuotingAsTheSameTable) {
    const std::string row = "*001,兵士≒,1,1,20,0,9,3,2,3,015 ,,$";
    // Whatever the input form, the parsed text is UTF-8 with CR LF line ends, no quotes and no
    // padding fields. Later lookups work on this one form, so they need not know how the file was
    // saved.
    const std::string want = row + "\r\n";
    // A spreadsheet may turn "015 " into the bare number 15; parsing brings back the three digits
    // and the closing blank. It also cuts the empty fields behind $ and accepts a last row without
    // a line break.
    struct Case { const char* what; std::string bytes; } cases[] = {
        {"code page 932, CR LF", platform::To_Sjis(row) + "\r\n"},
        {"the NEC extension 0x8790 for ≒", platform::To_Sjis("*001,兵士") + "\x87\x90" + platform::To_Sjis(",1,1,20,0,9,3,2,3,015 ,,$\n")},
        {"UTF-8, LF", row + "\n"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + row + "\r\n"},
        {"every field quoted", "\"*001\",\"兵士≒\",\"1\",1,20,0,9,3,2,3,\"015 \",\"\",\"$\"\r\n"},
        {"a bare number for the list", "*001,兵士≒,1,1,20,0,9,3,2,3,15,,$"},
        {"padded to the sheet's width", "*001,兵士≒,1,1,20,0,9,3,2,3,15,,$,,,\n,,,,,,,,,,,,,,,\n"},
    };
    for (const Case& c : cases) {
        TableFile t = Parse_Table(kEnemyTable, c.bytes, "t.csv");
        EXPECT_EQ(t.error.english, "") << c.what;
        // Compares just the start, because the last case has a second row of bare commas and the
        // test leaves open what becomes of it.
        EXPECT_EQ(t.text.substr(0, want.size()), want) << c.what;
    }
    TableFile quoted = Parse_Table(kEnemyTable, "*001,\"大\"\"砲\"\"\",1,1,1,1,1,1,1,1,,,$\n", "t.csv");
    EXPECT_EQ(quoted.text, "*001,大\"砲\",1,1,1,1,1,1,1,1,,,$\r\n") << "a doubled quote is one quote";
    // Entries of the immunity list have two digits, those of the skill list three. The bare 4
    // therefore becomes "04 " here, and the change is reported as a note, not as an error.
    TableFile repaired = Parse_Table(kEnemyTable, "*004,a,1,1,1,1,1,1,1,1,,4,$\n", "t.csv");
    ASSERT_EQ(repaired.notes.size(), 1u);
    EXPECT_NE(repaired.notes[0].english.find("row *004, column 通じないとくぎ"), std::string::npos)
        << repaired.notes[0].english;
    EXPECT_NE(repaired.text.find(",04 ,$"), std::string::npos);
}

// Rows the tool would leave out, or take for another, without a word: refused, with the file,
// the line and the row named.
TEST_F(ToolTables, RefusesRowsThatWouldBeLostOrTakenForOthers) {
    // The part of a row behind its key, so that each case can put its own key in front and stay
    // correct in everything else.
    const std::string enemy = ",a,1,1,1,1,1,1,1,1,,,$\r\n";
    const std::string skill = ",a,4,1,40,$\r\n%01,1,x,$\r\n";
    struct Case {
        int32_t kind;
        std::string table, message;
    } cases[] = {
        {kEnemyTable, "*001,a,1,1,1,1,1,1,1,1,,,$\r\n*001,b,2,2,2,2,2,2,2,2,,,$\r\n",
         "t.csv line 2, row *001: the key is in the table twice (first on line 1)"},
        {kSkillTable, "*001" + skill + "%01,0,y,$\r\n", "line 3, row %01: the key is in the table twice"},
        {kEnemyTable, "*000" + enemy, "row *000: enemy numbers run from *001 to *999"},
        {kEnemyTable, "*1" + enemy, "row *1: a key must be * and three digits (*001 to *999)"},
        {kEnemyTable, "*-01" + enemy, "row *-01: a key must be"},
        {kEnemyTable, "*1000" + enemy, "row *1000: a key must be"},
        {kEnemyTable, "001" + enemy, "row 001: a key starts with * (*001)"},
        {kEnemyTable, "7" + enemy, "row 7: a key starts with * (*007)"},
        {kSkillTable, "*100" + skill, "row *100: skill numbers run from *001 to *099"},
        {kSkillTable, "*001" + skill + "%1,1,x,$\r\n",
         "row %1: a key must be * and three digits (*001 to *099), or % and two digits"},
        {kSkillTable, "*001,a,4,1,40,9,$\r\n%01,1,x,$\r\n",
         "row *001: a column too many after 効果量: the row ends with $ there, found '9'"},
        {kSkillTable, "*001,a,4,1,40,$,x\r\n%01,1,x,$\r\n", "row *001: text after the row end $: 'x' (column 7)"},
        {kSkillTable, "*001" + skill.substr(0, skill.find('%')) + "%01,1,x,more,$\r\n",
         "row %01: a column too many after 効果を詳しく"},
        {kEnemyTable, "*001,a,1,1,1,1,1,1,1,1,,,$,extra\r\n", "row *001: text after the row end $"},
    };
    for (const Case& c : cases) {
        TableFile t = Parse_Table(c.kind, c.table, "t.csv");
        EXPECT_NE(t.error.english.find(c.message), std::string::npos) << c.table << " -> " << t.error.english;
    }
    // What is no key stays ignored: the headers, blank and padded rows, notes of the designer.
    TableFile kept = Parse_Table(kEnemyTable, "*番号,名前\r\n,,,\r\nメモ,x\r\n*001" + enemy, "t.csv");
    EXPECT_EQ(kept.error.english, "");
    // The missing $ of row *002 is accepted in a skill table, whereas the enemy row without it in
    // CheckNamesTheBrokenLine is an error.
    TableFile padded = Parse_Table(kSkillTable, "*001,a,4,1,40,$,,,\r\n*002,b,4,1,40\r\n%01,1,x,$,,\r\n", "t.csv");
    EXPECT_EQ(padded.error.english, "") << "the empty fields a spreadsheet pads rows with, a row without its $";
}

TEST_F(ToolTables, AFractionIsStoredHalvesToEvenWithANote) {
    TableFile t = Parse_Table(kEnemyTable, "*001,a,1,1,20.5,1,21.5,1.0,1,1,,,$\r\n", "t.csv");
    EXPECT_EQ(t.error.english, "");
    // Two notes for three values with a decimal point: 1.0 is a whole number, so nothing is lost
    // and nothing is reported.
    ASSERT_EQ(t.notes.size(), 2u);
    EXPECT_EQ((std::vector<std::string>{t.notes[0].english, t.notes[1].english}),
              (std::vector<std::string>{"t.csv line 1, row *001, column HP: the fraction 20.5 is stored as 20",
                                        "t.csv line 1, row *001, column 攻撃: the fraction 21.5 is stored as 22"}));
    StatusRecord r;
    // Reads the parsed text, not the original bytes, so that the record is shown to hold the very
    // numbers the notes announce.
    ASSERT_TRUE(Enemy_From_Table(t.text, 1, r));
    EXPECT_EQ(r.HP, 20);
    EXPECT_EQ(r.Ofe, 22);
    EXPECT_EQ(r.Def, 1);
}

// A row is found by its key at the start of a line: "*1000" is not row 100, nor is a key
// written inside a name.
TEST_F(ToolTables, RowsAreFoundByTheirKeyAtTheStartOfALine) {
    // The HP tells which row was taken: 9 would mean the key inside the name of row 2, 7 the
    // longer key *0011, and 5 the real row 1. The real row comes last, so a search that stops at
    // the first "*001" would fail.
    const std::string table =
        "*002,名前に*001,1,1,9,1,1,1,1,1,,,$\r\n*0011,x,1,1,7,1,1,1,1,1,,,$\r\n*001,a,1,1,5,1,1,1,1,1,,,$\r\n";
    StatusRecord r;
    ASSERT_TRUE(Enemy_From_Table(table, 1, r));
    EXPECT_EQ(r.HP, 5);
    EXPECT_FALSE(Enemy_From_Table("*1000,a,1,1,5,1,1,1,1,1,,,$\r\n", 100, r));
    // The result is a byte offset: four characters of "*001" and the two of CR LF put the second
    // row at 6.
    EXPECT_EQ(Find_Row("*001\r\n%01,1", "%01"), 6u);
    EXPECT_EQ(Find_Row("x%01,1", "%01"), std::string::npos);
}

TEST_F(ToolTables, RefusesWhatItCannotReadAsMeant) {
    // The first case announces UTF-8 by its byte-order mark, but 0x82 cannot start a UTF-8
    // character; without the mark the bytes could be code page 932. The last two show the limit of
    // the list repair: short numbers are filled up with zeros, but an entry with too many digits
    // is refused, not cut.
    struct Case { std::string bytes, message; } cases[] = {
        {"\xEF\xBB\xBF*001,\x82\xA0,1,1,1,1,1,1,1,1,,,$\n", "byte-order mark"},
        {"*001,\"a\"b,1,1,1,1,1,1,1,1,,,$\n", "text after the closing quote"},
        {"*001,\"a\nb\",1,1,1,1,1,1,1,1,,,$\n", "line break"},
        {"*001,a,1.5.1,1,1,1,1,1,1,1,,,$\n", "column 画像: must be a number"},
        {"*001,a,1,1,1,1,1,1,1,1,0154 ,,$\n", "column とくぎ: each entry must be 3 digits"},
        {"*001,a,1,1,1,1,1,1,1,1,,004,$\n", "column 通じないとくぎ"},
    };
    for (const Case& c : cases) {
        TableFile t = Parse_Table(kEnemyTable, c.bytes, "t.csv");
        EXPECT_NE(t.error.english.find(c.message), std::string::npos) << c.bytes << " -> " << t.error.english;
    }
}

TEST_F(ToolTables, GameTablesPassTheCheck) {
    for (int32_t kind : {kEnemyTable, kSkillTable}) {
        TableFile table = Read_Table(kind, game_folder() + "/" + Table_File_Name(kind));
        ASSERT_TRUE(table.read) << table.error.english;
        EXPECT_EQ(table.error.english, "");
        // No notes means that the tables of the game need no repair or rounding: they are stored
        // as they are written.
        EXPECT_TRUE(table.notes.empty());
    }
}

// ------------------------------------------------------------ the window

struct ToolWindowTest : ::testing::Test {
    // Some tests call this again halfway to get good tables back after spoiling or removing one.
    // It must therefore work on a folder already filled, and the copy of the catalogues has to
    // overwrite what is there, or the second call would throw. It does not touch Teki.dat or
    // Waza.dat.
    void SetUp() override {
        Reset_All();
        tool::Build_Form2();
        for (int32_t kind : {kEnemyTable, kSkillTable}) {
            std::string name = Table_File_Name(kind);
            folder.write(name, platform::Read_File(game_folder() + "/" + name).value_or(""));
        }
        // The catalogues, as beside an installed tool: its command line speaks English from them.
        std::filesystem::copy(
            game_folder() + "/locale", folder.dir / "locale",
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    // A member, so each test gets its own: the framework builds a new fixture object for every
    // test.
    fixture::ScratchFolder folder;
};

TEST_F(ToolWindowTest, LoadShowsTheEnemyList) {
    EXPECT_EQ(tool::TxtBox[0]->Text.rfind("*番号", 0), 0u) << "the default table before loading";
    tool::Form2_Load();
    EXPECT_EQ(CrLf, "\r\n");
    EXPECT_TRUE(tool::Settei[0]->Visible);
    EXPECT_FALSE(tool::Settei[1]->Visible);
    ASSERT_FALSE(tool::List1->Items.empty());
    EXPECT_EQ(tool::List1->Items[0], "001 兵士-梅");
    // The entries follow the numbers, so the hero's row 999 closes the list.
    EXPECT_EQ(tool::List1->Items.back().substr(0, 4), "999 ");
}

TEST_F(ToolWindowTest, ItStartsWithTheEnemiesOfTheGamesOwnDataFile) {
    // Every row of the window's first table reads as the same enemy as Teki.dat holds, which
    // the build converts from the table in data/tables/.
    const std::string& table = tool::TxtBox[0]->Text;
    std::string teki = platform::Read_File(game_folder() + "/Teki.dat").value_or("");
    ASSERT_FALSE(teki.empty());
    int rows = 0;
    // Each match is a line break followed by a star, so the three digits of the key start two
    // bytes further on: "\n*013," gives "013" and then 13. Searching again from at + 1 moves past
    // the match just handled.
    for (size_t at = table.find("\n*"); at != std::string::npos; at = table.find("\n*", at + 1)) {
        int32_t number = int32_t(Field_Value(table.substr(at + 2, 3)));
        if (number == 0) continue;  // the header
        StatusRecord from_table;
        ASSERT_TRUE(Enemy_From_Table(table, number, from_table)) << number;
        // The scan leaves its result in the global WorkStatus, and `from_file` is a reference to
        // it, not a copy. The comparisons have to be finished before the next scan overwrites it.
        ASSERT_TRUE(Scan_Dat_Bytes(kEnemyFile, number, teki)) << number;
        const StatusRecord& from_file = WorkStatus;
        EXPECT_EQ(from_table.No, from_file.No) << "row " << number << " is in Teki.dat";
        EXPECT_EQ(from_table.Name, from_file.Name) << number;
        EXPECT_EQ(std::vector<int>({from_table.Pic, from_table.ColorPic, from_table.HP, from_table.WP, from_table.Ofe,
                                    from_table.Def, from_table.Exp, from_table.Money}),
                  std::vector<int>({from_file.Pic, from_file.ColorPic, from_file.HP, from_file.WP, from_file.Ofe,
                                    from_file.Def, from_file.Exp, from_file.Money}))
            << number;
        EXPECT_EQ(from_table.SkillList, from_file.SkillList) << number;
        EXPECT_EQ(from_table.ImmuneList, from_file.ImmuneList) << number;
        ++rows;
    }
    // Without a lower bound the test would pass if the loop matched no row at all.
    EXPECT_GE(rows, 40);
}

TEST_F(ToolWindowTest, ClickingAnEnemyShowsItsSkillNames) {
    tool::Command2_Click(0);
    auto& items = tool::List1->Items;
    auto it = std::find(items.begin(), items.end(), "013 激キノコ");
    ASSERT_NE(it, items.end());
    // The click handler takes its entry from ListIndex, so the index has to be set before the
    // handler is called by hand.
    tool::List1->ListIndex = int(it - items.begin());
    tool::List1_Click();
    EXPECT_EQ(tool::Sta[10]->Text, "13");
    EXPECT_EQ(tool::Sta[2]->Text, "激キノコ");
    EXPECT_EQ(tool::Sta[1]->Text, "189");
    EXPECT_EQ(tool::Sta[9]->Text, "059 054 ");
    // One name for each number in the skill list above, in the same order and each followed by a
    // blank. The names are in the skill table, not the enemy table, which is why the check below
    // looks at what the text box holds afterwards.
    EXPECT_EQ(tool::Sta[12]->Text, "体当たり ねむりごな ");
    EXPECT_EQ(tool::TxtBox[0]->Text.rfind("*番号", 0), 0u) << "the enemy table is loaded again";
}

TEST_F(ToolWindowTest, SkillListAndPanel) {
    tool::Command2_Click(1);
    EXPECT_TRUE(tool::Settei[1]->Visible);
    EXPECT_FALSE(tool::Settei[0]->Visible);
    auto& items = tool::List1->Items;
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0], "001 ヒール   \tHPを回復する");
    // Skill keys end at *099, so a larger number would mean that enemy entries were left in the
    // list.
    for (const std::string& e : items) EXPECT_LT(Entry_Number(e), 100) << e;
    tool::List1->ListIndex = 0;
    tool::List1_Click();
    EXPECT_EQ(tool::waza[1]->Text, "ヒール");
    EXPECT_EQ(tool::waza[2]->Text, "4");   // WP cost
    EXPECT_EQ(tool::waza[3]->Text, "1");   // effect number
    EXPECT_EQ(tool::waza[6]->Text, "1");
}

TEST_F(ToolWindowTest, ConvertWritesOneRecordPerEntryInOrder) {
    fixture::BoxAnswerer boxes;
    for (int32_t kind : {kEnemyTable, kSkillTable}) {
        // The table kind doubles as the index of the button: 0 brings up the enemies, 1 the
        // skills.
        tool::Command2_Click(kind);
        tool::Command1_Click(kind);
        std::vector<int32_t> want;
        // The expected numbers come from the list on the screen, so the file must hold exactly the
        // entries the user sees, nameless rows left out.
        for (const std::string& e : tool::List1->Items) want.push_back(Entry_Number(e));
        EXPECT_TRUE(std::is_sorted(want.begin(), want.end()));
        EXPECT_EQ(record_numbers(folder.read(kind == kEnemyTable ? "Teki.dat" : "Waza.dat"), kind), want);
    }
    // One box for each press, although a press converts both tables.
    EXPECT_EQ(boxes.texts, std::vector<std::string>({"変換完了", "変換完了"}));
}

TEST_F(ToolWindowTest, TablesWithoutNamedRowsConvertToEmptyFiles) {
    fixture::BoxAnswerer boxes;
    folder.write("Teki.dat", "old content");
    // Row *001 has a key, so the table passes the check that refuses a table with no keyed rows;
    // it has no name, so it yields no record. The old content must give way to an empty file,
    // because this is a successful conversion.
    folder.write(Table_File_Name(kEnemyTable), "*番号\r\n*001,,1,1,1,1,1,1,1,1,,,$\r\n");
    tool::Convert(kEnemyTable);
    EXPECT_EQ(folder.read("Teki.dat"), "");
    EXPECT_EQ(boxes.texts, std::vector<std::string>({"変換完了"}));
}

// The window's conversion is the command line's: a table that cannot be read is refused in a
// box (once the window said "変換完了" over an empty Teki.dat), and both files are written or
// neither, whichever panel's button is pressed.
TEST_F(ToolWindowTest, TheWindowConvertsBothTablesOrNeither) {
    folder.write("Teki.dat", "old enemies");
    folder.write("Waza.dat", "old skills");
    // The enemy table is the one missing while the button of the skill panel is pressed below. The
    // good skill table must not be converted alone.
    std::filesystem::remove(folder.dir / Table_File_Name(kEnemyTable));
    {
        // The inner block ends this answerer before the second one is made, so the boxes of the
        // two conversions are counted apart.
        fixture::BoxAnswerer boxes;
        tool::Command2_Click(1);
        tool::Command1_Click(1);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(
            boxes.texts[0].rfind("表 " + (folder.dir / Table_File_Name(kEnemyTable)).string() + " がありません", 0), 0u)
            << boxes.texts[0];
        EXPECT_NE(boxes.texts[0].find("変換を中止しました（データファイルはそのままです）"), std::string::npos);
        EXPECT_EQ(folder.read("Teki.dat"), "old enemies");
        EXPECT_EQ(folder.read("Waza.dat"), "old skills");
    }
    SetUp();  // both tables again
    fixture::BoxAnswerer boxes;
    tool::Command2_Click(1);
    tool::Command1_Click(1);
    EXPECT_EQ(boxes.texts, std::vector<std::string>({"変換完了"}));
    // The old text would not decode and would give -1; the last number 999 proves that the enemy
    // file was rewritten too.
    EXPECT_EQ(record_numbers(folder.read("Teki.dat"), kEnemyTable).back(), 999)
        << "the enemies too, from the skill panel";
    EXPECT_EQ(record_numbers(folder.read("Waza.dat"), kSkillTable).size(), 52u);
}

TEST_F(ToolWindowTest, AFailedWriteIsAWriteErrorAndLeavesBothFiles) {
    folder.write("Teki.dat", "old enemies");
    folder.write("Waza.dat", "old skills");
    std::string waza = (folder.dir / "Waza.dat").string();
    // The function is asked about the file steps and answers with an error number, or 0 to let the
    // step go on. Here just the rename of Waza.dat fails. The path is captured by value, so the
    // function does not depend on the local variable.
    platform::Set_File_Fault([waza](platform::FileStep s, const std::string& p) {
        return s == platform::FileStep::Rename && p == waza ? EIO : 0;
    });
    fixture::BoxAnswerer boxes;
    tool::Form2_Load();
    tool::Command1_Click(0);
    // Cleared before the first ASSERT, which leaves the test at once when it fails; the fault
    // would then still be set for the tests that follow.
    platform::Set_File_Fault({});
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0].rfind("書き込みエラーです！\r\ncannot rename ", 0), 0u) << boxes.texts[0];
    // The step that fails belongs to Waza.dat, yet Teki.dat must keep its old content as well: new
    // enemies beside old skills would be half a conversion.
    EXPECT_EQ(folder.read("Teki.dat"), "old enemies");
    EXPECT_EQ(folder.read("Waza.dat"), "old skills");
}

TEST_F(ToolWindowTest, TheNotesOfTheTablesAreShownWithTheirCount) {
    std::string skills = folder.read(Table_File_Name(kSkillTable));  // code page 932
    const std::string row = platform::To_Sjis("*001,ヒール,4,1,40,");
    // Must hold before the replacement, since replace() throws when given npos as its position.
    // Both the search text and the new text are converted to code page 932 to match the bytes of
    // the file.
    ASSERT_NE(skills.find(row), std::string::npos);
    skills.replace(skills.find(row), row.size(), platform::To_Sjis("*001,ヒール,4.5,1,40.5,"));
    folder.write(Table_File_Name(kSkillTable), skills);
    fixture::BoxAnswerer boxes;
    tool::Form2_Load();
    tool::Command1_Click(0);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("変換完了\r\n"), std::string::npos);
    EXPECT_NE(boxes.texts[0].find("2 行目、*001 の行、「消費Wp」の列：小数 4.5 は 4 として記録します"),
              std::string::npos)
        << boxes.texts[0];
    // Two fractions were put in, 4.5 and 40.5. The box spells out the first note and gives the
    // rest as a count, here 1.
    EXPECT_NE(boxes.texts[0].find("ほか 1 件の注記は標準エラー出力にあります"), std::string::npos) << boxes.texts[0];
}

// The window's boxes speak the language spoken; its lines on stderr, like the command line's,
// stay English.
TEST_F(ToolWindowTest, TheWindowSaysARefusalInItsLanguageAndStderrInEnglish) {
    // Five fields of thirteen: the row stops after HP, so WP, the sixth, is the column named.
    folder.write(Table_File_Name(kEnemyTable), "*001,a,1,1,1\r\n");
    struct Case {
        const char* language;
        const char* box;
        const char* nothing_written;
    };
    const Case cases[] = {
        {"ja", "1 行目、*001 の行、「WP」の列：この列の前で行が終わっています（13 欄のうち 5 欄）",
         "変換を中止しました"},
        {"en", "line 1, row *001, column WP: the row ends before this column (5 of 13 fields)", "Conversion cancelled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        std::string error;
        ASSERT_TRUE(platform::Set_Language(c.language, error)) << error;
        std::ostringstream err;
        // std::cerr writes into `err` during the conversion. The old buffer goes back before the
        // checks, because an ASSERT may leave the function and destroy `err` while std::cerr still
        // points at it.
        std::streambuf* was = std::cerr.rdbuf(err.rdbuf());
        fixture::BoxAnswerer boxes;
        tool::Convert(kEnemyTable);
        std::cerr.rdbuf(was);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find(c.box), std::string::npos) << boxes.texts[0];
        EXPECT_NE(boxes.texts[0].find(c.nothing_written), std::string::npos) << boxes.texts[0];
        EXPECT_NE(err.str().find("line 1, row *001, column WP: the row ends before this column (5 of 13 fields)"),
                  std::string::npos)
            << err.str();
    }
    std::string error;
    // The language is shared by the whole process, and other tests expect Japanese texts.
    platform::Set_Language(platform::kJapanese, error);
}

TEST_F(ToolWindowTest, MissingTableLeavesTheListEmpty) {
    std::filesystem::remove(folder.dir / Table_File_Name(kSkillTable));
    tool::Command2_Click(1);
    EXPECT_TRUE(tool::List1->Items.empty());
    // The text box is emptied too, so the enemy table it held before does not stay behind under
    // the skill panel.
    EXPECT_EQ(tool::TxtBox[0]->Text, "");
}

// ------------------------------------------------------------ the command line

TEST_F(ToolWindowTest, ConvertFolderMatchesTheWindow) {
    std::ostringstream out, err;
    // Runs without the form's handlers: the folder is passed in, messages go to the two streams,
    // and the result is 0 for success and 1 for a refusal.
    ASSERT_EQ(Convert_Folder(folder.dir.string(), out, err), 0) << err.str();
    EXPECT_NE(out.str().find("Teki.dat"), std::string::npos);
    EXPECT_NE(out.str().find("Waza.dat"), std::string::npos);
    std::vector<int32_t> enemies = record_numbers(folder.read("Teki.dat"), kEnemyTable);
    EXPECT_EQ(enemies.front(), 1);
    EXPECT_EQ(enemies.back(), 999);
    EXPECT_TRUE(std::is_sorted(enemies.begin(), enemies.end()));
    std::vector<int32_t> skills = record_numbers(folder.read("Waza.dat"), kSkillTable);
    // The same 52 skills that the window's conversion writes from these tables.
    EXPECT_EQ(skills.size(), 52u);
}

TEST_F(ToolWindowTest, ConvertFolderRefusesBadTables) {
    // Each case spoils one table and leaves the other good. The lone byte 0x81 opens a two-byte
    // character in Shift-JIS whose second byte never comes, so it cannot be decoded.
    struct Case { std::string file, content, message; } cases[] = {
        {Table_File_Name(kSkillTable), "", "no keyed rows"},
        {Table_File_Name(kEnemyTable), "*001,a,1,1,1\r\n", "line 1, row *001, column WP"},
        {Table_File_Name(kEnemyTable), "\x81", "Shift-JIS"},
    };
    for (const Case& c : cases) {
        // Restores the table that the case before has spoiled; otherwise two tables would be bad
        // and the error could name the wrong one. The old data files are written afterwards so
        // that each case starts from known contents.
        SetUp();
        folder.write("Teki.dat", "old enemies");
        folder.write("Waza.dat", "old skills");
        folder.write(c.file, c.content);
        std::ostringstream out, err;
        EXPECT_EQ(Convert_Folder(folder.dir.string(), out, err), 1) << c.content;
        EXPECT_NE(err.str().find(c.file), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_EQ(folder.read("Teki.dat"), "old enemies") << "nothing is written when a table is bad";
        EXPECT_EQ(folder.read("Waza.dat"), "old skills");
    }
    // The last case left a spoiled enemy table behind. Removing it tests a table that is absent,
    // which has its own message, apart from one that is there but bad.
    std::filesystem::remove(folder.dir / Table_File_Name(kEnemyTable));
    std::ostringstream out, err;
    EXPECT_EQ(Convert_Folder(folder.dir.string(), out, err), 1);
    EXPECT_NE(err.str().find("cannot read the table"), std::string::npos);
}
