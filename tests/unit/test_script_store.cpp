// The script store: both data texts leave the layout at start, records are found by key,
// and a number the script lacks falls back on the first record with the number 0.
#include "core/text_util.h"
#include "test_dungeon_support.h"

using test_support::MapTest;

struct ScriptStoreTest : MapTest {};

// Short numbers are filled up with zeros and long ones are cut to their first three digits, so
// 1234 gives the same key as 123. Numbers above 999 therefore cannot have records of their own.
TEST_F(ScriptStoreTest, RecordKeysHaveExactlyThreeDigits) {
    struct Case { int number; const char* key; };
    for (const Case& c : {Case{6, "*006"}, Case{20, "*020"}, Case{999, "*999"}, Case{0, "*000"}, Case{1234, "*123"}})
        EXPECT_EQ(Record_Key(c.number), c.key) << c.number;
}

TEST_F(ScriptStoreTest, AfterStartTheBoxesAreEmptyAndBothTextsAreFound) {
    // The form is built afresh so that the boxes hold their texts again. The two checks before the
    // init prove that it is the init that empties them.
    Reset_All();
    Build_Form1();
    ASSERT_FALSE(TxtBox[1]->Text.empty());
    ASSERT_FALSE(TxtBox[3]->Text.empty());
    Script_Store_Init();
    EXPECT_TRUE(TxtBox[1]->Text.empty());
    EXPECT_TRUE(TxtBox[3]->Text.empty());
    Load_Record(6);
    EXPECT_EQ(Record.Number, 6);
    EXPECT_EQ(Find_Data_Record(ScriptStore[0], 3).Third, "030");
}

TEST_F(ScriptStoreTest, TheGameScriptsRecordsCarryTheirCommands) {
    struct Case { int number; int found; const char* command; };
    const Case cases[] = {{1, 1, "002"},   {2, 2, "H005-003"}, {6, 6, "H008-009"}, {8, 8, "B004-010"},
                          {10, 10, "U"},   {71, 71, "C033-073"}, {83, 83, "E"},
                          {90, 0, "002"},  {0, 0, "002"},       {4, 0, "002"}};  // missing: record 001, number 0
    for (const Case& c : cases) {
        // A position other than 1 is set first, so the 1 expected below must come from
        // Load_Record.
        Record.Pos = 9;
        Load_Record(c.number);
        EXPECT_EQ(Record.Number, c.found) << c.number;
        EXPECT_EQ(Record.Command, c.command) << c.number;
        EXPECT_EQ(Record.Pos, 1) << c.number;
    }
    // The text of record 001 is kept to compare with the fallback; only the number 0 tells the two
    // loads apart.
    Load_Record(1);
    std::string first_text = Record.Text;
    Load_Record(90);
    EXPECT_EQ(Record.Text, first_text) << "a missing record reads record 001's text";
}

TEST_F(ScriptStoreTest, Record082sCommandEndsInALineBreakThatTheNumbersIgnore) {
    Load_Record(82);
    EXPECT_EQ(Record.Command.substr(0, 8), "L039-083");
    EXPECT_EQ(Record.Command.substr(8), "\r\n");
    // In "L039-083" the numbers start at characters 2 and 6. Taking exactly three characters
    // yields "039" and "083" and leaves the line break out.
    EXPECT_EQ(Leading_Number(Mid(Record.Command, 2, 3)), 39);
    EXPECT_EQ(Leading_Number(Mid(Record.Command, 6, 3)), 83);
}

// Only an ASCII comma ends a field: the "、" in record 4 stays in its text. Record 2 has no comma
// after its O, so its third field runs over the line end and takes in "*003" as well.
TEST_F(ScriptStoreTest, FieldsRunToTheNextCommaWhateverTheyHold) {
    const std::string text =
        "*001,first,002,$\r\n\r\n*002,unclosed text,O\r\n*003,next,O,$\r\n*004,a、b\\nc,H001-002,$";
    struct Case { int number; int found; const char* second; const char* third; };
    const Case cases[] = {
        {4, 4, "a、b\\nc", "H001-002"},
        {2, 2, "unclosed text", "O\r\n*003"},  // a record without its closing comma runs into the next
        {7, 0, "first", "002"},
    };
    for (const Case& c : cases) {
        DataRecord r = Find_Data_Record(text, c.number);
        EXPECT_EQ(r.Number, c.found) << c.number;
        EXPECT_EQ(r.Second, c.second) << c.number;
        EXPECT_EQ(r.Third, c.third) << c.number;
    }
    DataRecord empty = Find_Data_Record("", 5);
    EXPECT_EQ(empty.Number, 0) << "an empty text reads nothing, without failing";
    EXPECT_EQ(empty.Second, "");
}
