// The game's own scenario script, played through the message window: every record has the
// page waits, event pictures and name/heal escapes of the story's record graph, and its
// command leads where the graph says.
#include "gfx/pictures.h"
#include "platform/forms/caption.h"
#include "core/text_util.h"
#include "core/status_record.h"
#include "test_dungeon_support.h"

using test_support::MapTest;
using test_support::Player;

namespace {

// One expected record. The command is matched only as a prefix, and pages counts the waits for an
// advance, including the one at the end of the text, so a text without a page escape still has 1.
// A picture is stored as its id less 1000: 3 stands for 1003.
struct GraphRow {
    int record;
    const char* command;
    int pages;
    std::vector<int> pictures;  // event pictures shown, in order (0 is the black picture 1000)
    int names, heals;
};

// An H command names the records for the first and the second choice; a B, C or L command names
// the enemy and then the record to go on with. Row 2 therefore leads to 5 or 3, and row 8 fights
// enemy 4 and goes on with 10. Each record named as a target has a row of its own, so a new target
// needs a new row to be covered.
const std::vector<GraphRow> kGraph = {
    {1, "002", 1, {}, 0, 0},          {2, "H005-003", 12, {1}, 0, 0},    {3, "O", 7, {0}, 0, 0},
    {5, "D", 3, {0}, 0, 0},           {6, "H008-009", 3, {2}, 0, 0},     {8, "B004-010", 3, {}, 0, 0},
    {9, "O", 4, {}, 0, 0},            {10, "U", 6, {3, 0}, 0, 0},        {20, "022", 3, {4}, 0, 0},
    {22, "B009-023", 1, {}, 0, 0},    {23, "024", 5, {3, 0}, 0, 0},      {24, "025", 1, {0}, 0, 0},
    {25, "U", 1, {}, 0, 0},           {30, "H031-032", 6, {5}, 0, 0},    {31, "B014-033", 2, {}, 0, 0},
    {32, "D", 6, {0}, 0, 0},          {33, "034", 6, {6, 0}, 0, 0},      {34, "U", 2, {0}, 0, 0},
    {40, "B020-043", 7, {7}, 3, 0},   {43, "U", 5, {0}, 0, 0},           {50, "B024-053", 5, {8}, 2, 0},
    {53, "B050-054", 7, {0, 9}, 1, 0}, {54, "U", 7, {0}, 0, 0},          {60, "H061-062", 8, {10}, 0, 0},
    {61, "B029-063", 2, {0}, 0, 0},   {62, "B052-064", 2, {0}, 0, 0},    {63, "066", 1, {}, 0, 0},
    {64, "066", 1, {}, 0, 0},         {66, "U", 5, {}, 0, 0},            {70, "H071-072", 5, {11}, 0, 0},
    {71, "C033-073", 3, {0}, 0, 0},   {72, "C051-073", 3, {0}, 0, 0},    {73, "U", 7, {20, 0}, 0, 0},
    {80, "B037-081", 3, {12}, 0, 0},  {81, "B038-082", 12, {12, 0, 13}, 1, 0},
    {82, "L039-083", 13, {14}, 1, 1}, {83, "E", 8, {15, 16, 17, 0, 18}, 0, 0},
};

// InStr counts from 1 and gives 0 for no match, which ends the loop. Each search starts behind the
// last match, so matches never overlap.
int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (int at = InStr(text, what); at; at = InStr(text, what, at + Len(what))) ++n;
    return n;
}

}  // namespace

struct ScenarioContent : MapTest {};

TEST_F(ScenarioContent, EveryRecordPlaysAsTheRecordGraphSays) {
    for (const GraphRow& row : kGraph) {
        Load_Record(row.record);
        // A number the script lacks falls back on record 001 under the number 0, so this stops the
        // test before another record's text is measured against the row.
        ASSERT_EQ(Record.Number, row.record) << "record " << row.record << " is missing";
        EXPECT_EQ(Left(Record.Command, Len(row.command)), row.command) << "record " << row.record;
        EXPECT_EQ(count_of(Record.Text, "\\s"), row.names) << "name escapes of record " << row.record;
        EXPECT_EQ(count_of(Record.Text, "\\k"), row.heals) << "heal escapes of record " << row.record;
        EXPECT_EQ(InStr(Record.Text, ","), 0) << "record " << row.record << " has an ASCII comma";
        // Play the text through the message window and watch the pages and the pictures.
        std::vector<int> pictures;
        platform::Timer watch("Pictures");
        std::string last = PicTable[30].PicId;
        watch.handler = [&] {
            if (PicTable[30].PicId != last) {
                last = PicTable[30].PicId;
                pictures.push_back(int(Leading_Number(last)) - 1000);
            }
        };
        watch.Set_Interval(1);
        watch.Set_Enabled(true);
        // Closing the window leaves picture 1000 behind. Without this reset a record that starts
        // with black, such as 3, would show no change of id after the record before it.
        PicTable[30].PicId.clear();
        last.clear();
        Open_Message();
        Player player;
        Show_Text(1);
        EXPECT_EQ(int(player.pages.size()), row.pages) << "page waits of record " << row.record;
        EXPECT_EQ(pictures, row.pictures) << "pictures of record " << row.record;
        Close_Message();
    }
}

// These five are the rows of the graph with an H command.
TEST_F(ScenarioContent, ChoiceRecordsEndWithTheirTwoOptionLines) {
    for (int record : {2, 6, 30, 60, 70}) {
        Load_Record(record);
        const std::string& t = Record.Text;
        int one = InStr(t, "1："), two = InStr(t, "2：");
        ASSERT_GT(one, 0) << record;
        EXPECT_GT(two, one) << record;
        // The search starts at the second option, so the line breaks before it do not count.
        EXPECT_EQ(InStr(Mid(t, two), "\\n"), 0) << "record " << record << ": the second option is the last line";
    }
}

TEST_F(ScenarioContent, RecordEightyTwoCarriesALineBreakAfterItsCommand) {
    Load_Record(82);
    EXPECT_EQ(Record.Command, "L039-083\r\n");
}

TEST_F(ScenarioContent, EveryPageFitsTheTextWindowWithTheLongestName) {
    Chara[0].Name = "ながいなまえです";  // the name box takes at most 8 characters
    // The integer division drops a partly visible line; only whole lines count as room.
    const int room = bunbun->Height / platform::Line_Height(bunbun->Font);
    for (const GraphRow& row : kGraph) {
        Load_Record(row.record);
        Open_Message();
        Player player;
        Show_Text(1);
        for (const std::string& page : player.pages) {
            // Wrapping with the label's own font, width and wrap setting counts a long line as the
            // several it takes up. Blank lines at the end show nothing and are dropped before the
            // count.
            std::vector<std::string> lines = platform::Wrap_Text(page, bunbun->Font, bunbun->Width, bunbun->WordWrap);
            while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
            EXPECT_LE(int(lines.size()), room) << "a page of record " << row.record << " runs below the window:\n" << page;
        }
        Close_Message();
    }
}
