// The record encoding of the binary files and the data-file reader.
#include <gtest/gtest.h>

#include "game_test.h"
#include "persist/data_files.h"
#include "persist/record_io.h"
#include "persist/records.h"
#include "persist_fixture.h"
#include "shell/form1.h"
#include "core/skill_record.h"
#include "core/status_record.h"
#include "shell/modules.h"

using fixture::le32;
using fixture::sjis_field;

namespace {

// Spelled out as bytes, so that the expected data does not come from the conversion being tested.
const std::string kJanne = "\x83\x57\x83\x83\x83\x93\x83\x6b";     // ジャンヌ in code page 932
const std::string kMeisou = "\x82\xdf\x82\xa2\x82\xbb\x82\xa4";    // めいそう

SkillRecord sample_skill() {
    // The values follow the order of the cells in the file: No, Name, EffectNo, WpCost, Amount,
    // Description, FieldUse. The blank at the end of the description must survive the trip.
    return SkillRecord{5, "めいそう", 5, 0, 25, "ab ", 1};
}

// Every cell different, so a cell out of place shows.
StatusRecord sample_status() {
    StatusRecord r;
    r.No = 1;
    r.Name = "ジャンヌ";
    // The list is in file order. No and Name are cells 1 and 2, so counting from 3 gives each cell
    // its own position: Level is 3, Money 15, LastAmount 21.
    int32_t* cells[] = {&r.Level, &r.HP, &r.MaxHP, &r.WP, &r.MaxWP, &r.Ofe, &r.OfeBonus, &r.Def, &r.DefBonus,
                        &r.Exp, &r.NextExp, &r.NextExpBase, &r.Money, &r.Burn, &r.Freeze, &r.Sleep, &r.Spare18,
                        &r.Spare19, &r.LastAmount};
    int32_t v = 3;
    for (int32_t* c : cells) *c = v++;
    r.SkillList = "001 ";
    r.ImmuneList = "";
    r.Waza = sample_skill();
    int32_t* tail[] = {&r.ColorPic, &r.Pic, &r.GaugeBase, &r.GaugeMod, &r.GaugeTurns, &r.Command, &r.SelSkill,
                       &r.Attacks};
    // SkillList and ImmuneList are cells 22 and 23 and the seven cells of Waza are 24 to 30, so
    // the tail runs from ColorPic at 31 to Attacks at 38.
    v = 31;
    for (int32_t* c : tail) *c = v++;
    // Must follow the loop above, which gave Money its position, 15.
    r.Money = -7;  // a negative Long too
    return r;
}

// Builds the layout by hand, without Write_Record, so that a wrong order in the writer cannot also
// be in the expected bytes.
std::string sample_skill_bytes() {
    return le32(5) + sjis_field(kMeisou) + le32(5) + le32(0) + le32(25) + sjis_field("ab ") + le32(1);
}

// The skill lies inside the status record with no count or marker around it. A cell added to
// either record must be added here in the same place.
std::string sample_status_bytes() {
    std::string b = le32(1) + sjis_field(kJanne);
    for (int32_t v = 3; v <= 21; ++v) b += le32(v == 15 ? -7 : v);  // cell 15 is Money
    b += sjis_field("001 ") + sjis_field("");
    b += sample_skill_bytes();
    for (int32_t v = 31; v <= 38; ++v) b += le32(v);
    return b;
}

}  // namespace

TEST(RecordEncoding, NumbersAreLittleEndianTwosComplement) {
    RecordWriter w;
    w.Long(-2);
    w.Integer(-2);
    w.Byte(200);
    w.Long(0x01020304);
    // Nothing pads the values: 4 + 2 + 1 + 4 = 11 bytes. -2 is fe ff ff ff as a Long and fe ff as
    // an Integer.
    EXPECT_EQ(w.Bytes(), std::string("\xfe\xff\xff\xff\xfe\xff\xc8\x04\x03\x02\x01", 11));
    RecordReader r(w.Bytes());
    int32_t l = 0, l2 = 0;
    int16_t i = 0;
    uint8_t b = 0;
    // The reads must come in the order of the writes, as the bytes carry no types. && keeps that
    // order and stops at the first failure.
    ASSERT_TRUE(r.Long(l) && r.Integer(i) && r.Byte(b) && r.Long(l2));
    EXPECT_EQ(l, -2);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(b, 200);
    EXPECT_EQ(l2, 0x01020304);
    EXPECT_TRUE(r.At_End());
}

TEST(RecordEncoding, StringsCountCodePage932Bytes) {
    // The count is two bytes, low byte first, and its zero byte would end a plain literal, hence
    // the explicit length. 兵士A with two blanks counts 2 + 2 + 1 + 2 = 7. The literal is split
    // before the A, which would otherwise be read as part of the hex escape.
    struct Case { std::string text, bytes; } cases[] = {
        {"ジャンヌ", std::string("\x08\x00", 2) + kJanne},  // four Japanese characters: count 8
        {"兵士A  ", std::string("\x07\x00", 2) + "\x95\xba\x8e\x6d" "A  "},  // trailing blanks stay
        {"", std::string("\x00\x00", 2)},                    // an empty text is the count alone
    };
    for (const Case& c : cases) {
        RecordWriter w;
        w.String(c.text);
        EXPECT_EQ(w.Bytes(), c.bytes) << c.text;
        RecordReader r(w.Bytes());
        // Starting from other text shows that reading an empty string clears the target.
        std::string back = "junk";
        ASSERT_TRUE(r.String(back));
        EXPECT_EQ(back, c.text);
        EXPECT_TRUE(r.At_End());
    }
}

TEST(RecordEncoding, ShortReadsAreErrorsThatKeepTheTarget) {
    // The second case announces 16 bytes where 3 follow. Its literal is split so that the a of abc
    // does not join the escape before it.
    struct Case { const char* what; std::string bytes; } cases[] = {
        {"three bytes of a Long", std::string("\x01\x02\x03", 3)},
        {"a count past the end", std::string("\x10\x00" "abc", 5)},
        {"half a count", std::string("\x05", 1)},
    };
    for (const Case& c : cases) {
        RecordReader r(c.bytes);
        int32_t l = 77;
        std::string s = "kept";
        // The description picks the read: the case that names a Long is read as one, the others as
        // strings. A new case's wording therefore matters.
        bool ok = std::string(c.what).find("Long") != std::string::npos ? r.Long(l) : r.String(s);
        EXPECT_FALSE(ok) << c.what;
        EXPECT_TRUE(r.Failed()) << c.what;
        EXPECT_EQ(l, 77) << c.what;
        EXPECT_EQ(s, "kept") << c.what;
        EXPECT_FALSE(r.Long(l)) << "every read after an error fails: " << c.what;
    }
}

TEST(RecordEncoding, SkillRecordRoundTripsByteExact) {
    RecordWriter w;
    Write_Record(w, sample_skill());
    EXPECT_EQ(w.Bytes(), sample_skill_bytes());
    // Reads the bytes built by hand, not the writer's, so that matching mistakes in writer and
    // reader cannot cancel out.
    RecordReader r(sample_skill_bytes());
    SkillRecord back;
    ASSERT_TRUE(Read_Record(r, back));
    EXPECT_EQ(back.No, 5);
    EXPECT_EQ(back.Name, "めいそう");
    EXPECT_EQ(back.EffectNo, 5);
    EXPECT_EQ(back.WpCost, 0);
    EXPECT_EQ(back.Amount, 25);
    EXPECT_EQ(back.Description, "ab ");
    EXPECT_EQ(back.FieldUse, 1);
    EXPECT_TRUE(r.At_End());
}

TEST(RecordEncoding, StatusRecordRoundTripsByteExact) {
    RecordWriter w;
    Write_Record(w, sample_status());
    ASSERT_EQ(w.Bytes(), sample_status_bytes());
    RecordReader r(sample_status_bytes());
    StatusRecord back;
    ASSERT_TRUE(Read_Record(r, back));
    // Writing the record back compares all its cells at once. A cell read into the wrong member
    // would come out in the wrong place.
    RecordWriter again;
    Write_Record(again, back);
    EXPECT_EQ(again.Bytes(), sample_status_bytes());
    EXPECT_EQ(back.Money, -7);
    EXPECT_EQ(back.Waza.Name, "めいそう");
    EXPECT_EQ(back.Attacks, 38);
}

TEST(RecordEncoding, TruncatedStatusRecordFails) {
    std::string bytes = sample_status_bytes();
    // The cuts fall inside No, inside the name (4 bytes of No, 2 of count, 2 of the 8 name bytes),
    // and one byte before the end, inside Attacks.
    for (size_t cut : {size_t(3), size_t(8), bytes.size() - 1}) {
        std::string part = bytes.substr(0, cut);
        RecordReader r(part);
        StatusRecord back;
        EXPECT_FALSE(Read_Record(r, back)) << cut;
    }
}

// ------------------------------------------------------------ Read_Dat_Record

namespace {

// Cells not named here keep the defaults of StatusRecord. The skill test below relies on Ofe being
// 0 among them.
std::string enemy_bytes(int32_t no, const std::string& name, int32_t hp, const std::string& waza_name) {
    StatusRecord r;
    r.No = no;
    r.Name = name;
    r.HP = hp;
    r.Waza.Name = waza_name;
    RecordWriter w;
    Write_Record(w, r);
    return w.Bytes();
}

std::string skill_bytes(int32_t no, const std::string& name) {
    SkillRecord s;
    s.No = no;
    s.Name = name;
    RecordWriter w;
    Write_Record(w, s);
    return w.Bytes();
}

}  // namespace

// Gtest builds the fixture anew for each test, so no data file is left over from another. Kind 0
// of Read_Dat_Record reads Teki.dat, kind 1 Waza.dat.
struct DatFileTest : test_support::GameTest {
    fixture::ScratchFolder folder;
};

TEST_F(DatFileTest, FirstOfTwoEqualNumbersWins) {
    // A record is found by its No, not by its place: 7 is second in the file. The differing HP
    // shows which of the two 3s was taken.
    folder.write("Teki.dat", enemy_bytes(3, "first", 10, "") + enemy_bytes(7, "seven", 70, "") +
                                 enemy_bytes(3, "second", 30, ""));
    Read_Dat_Record(0, 3);
    EXPECT_EQ(WorkStatus.Name, "first");
    EXPECT_EQ(WorkStatus.HP, 10);
    Read_Dat_Record(0, 7);
    EXPECT_EQ(WorkStatus.Name, "seven");
}

TEST_F(DatFileTest, AbsentNumberLeavesNoRecordOfIt) {
    folder.write("Waza.dat", skill_bytes(1, "a") + skill_bytes(2, "b"));
    fixture::BoxAnswerer boxes;
    Read_Dat_Record(1, 9);
    // Only the number is checked. What the buffer holds after a search without a match is left
    // open, so callers must compare No.
    EXPECT_NE(WorkStatus.Waza.No, 9);
    EXPECT_TRUE(boxes.texts.empty()) << "an absent number is not an error";
}

TEST_F(DatFileTest, EnemyReplacesTheWholeBufferSkillOnlyItsPart) {
    folder.write("Teki.dat", enemy_bytes(4, "enemy", 44, "stored skill"));
    folder.write("Waza.dat", skill_bytes(12, "skill"));
    WorkStatus.Name = "before";
    WorkStatus.Ofe = 99;
    // The order matters: a skill read changes only Waza, while the enemy read after it replaces
    // Waza too. Whoever needs both must read the enemy first.
    Read_Dat_Record(1, 12);
    EXPECT_EQ(WorkStatus.Waza.Name, "skill");
    EXPECT_EQ(WorkStatus.Name, "before");
    EXPECT_EQ(WorkStatus.Ofe, 99);
    Read_Dat_Record(0, 4);
    EXPECT_EQ(WorkStatus.Name, "enemy");
    EXPECT_EQ(WorkStatus.Ofe, 0);
    EXPECT_EQ(WorkStatus.Waza.Name, "stored skill") << "the enemy's stored Waza replaces the skill";
}

TEST_F(DatFileTest, MissingFileIsReportedOnceAndNotCreated) {
    fixture::BoxAnswerer boxes;
    WorkStatus.Name = "kept";
    Read_Dat_Record(0, 1);
    // The second failing read must stay silent, which is why one box is expected below for two
    // calls.
    Read_Dat_Record(0, 2);
    EXPECT_EQ(WorkStatus.Name, "kept");
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "読み込みエラーです！");
    EXPECT_FALSE(folder.exists("Teki.dat")) << "a read never creates the file";
}

TEST_F(DatFileTest, CountPastTheEndIsAReadError) {
    std::string good = enemy_bytes(1, "one", 1, "");
    // The record starts with the No being looked for, then a count of 32767 with five bytes behind
    // it, so the error comes in the middle of the wanted record.
    std::string broken = le32(2) + std::string("\xff\x7f", 2) + "short";  // a name count far past the end
    folder.write("Teki.dat", good + broken);
    fixture::BoxAnswerer boxes;
    Read_Dat_Record(0, 2);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "読み込みエラーです！");
    // Unlike a failed single read, which keeps its target, a record that fails midway has already
    // filled the cells before the error.
    EXPECT_EQ(WorkStatus.No, 2) << "what was read before the error stays";
    EXPECT_EQ(folder.read("Teki.dat"), good + broken) << "the file is left as it was";
}

TEST_F(DatFileTest, GameFilesHoldTheTables) {
    // Turns from the scratch folder to the game's own data files, so the checks below depend on
    // their contents.
    fixture::Use_Game_Folder();
    Read_Dat_Record(0, 999);
    EXPECT_EQ(WorkStatus.No, 999);
    EXPECT_EQ(WorkStatus.Name.substr(0, 6), "01=01 ");
    Read_Dat_Record(0, 5);
    EXPECT_EQ(WorkStatus.No, 5);
    EXPECT_EQ(WorkStatus.Level, 5) << "an enemy's level is its number";
    EXPECT_EQ(WorkStatus.MaxHP, WorkStatus.HP);
    EXPECT_EQ(WorkStatus.GaugeBase, 5);
    Read_Dat_Record(1, 1);
    EXPECT_EQ(WorkStatus.Waza.No, 1);
    EXPECT_FALSE(WorkStatus.Waza.Name.empty());
}

TEST_F(DatFileTest, EmptyFileLeavesTheBufferAsItWas) {
    folder.write("Waza.dat", "");
    // With no record to read there is nothing to copy, so this marker must still be there
    // afterwards.
    WorkStatus.Waza.Name = "ヒール";
    Read_Dat_Record(1, 1);
    EXPECT_EQ(WorkStatus.Waza.Name, "ヒール");
}
