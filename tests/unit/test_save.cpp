// Saving and loading: the questions and messages, the exact file layout, and what a load
// brings back (the floor's map, the options shown and applied).
#include <filesystem>

#include "dungeon/dungeon.h"
#include "options/options.h"
#include "platform/resources.h"
#include "test_save_support.h"
#include "core/auto_map.h"
#include "core/input_state.h"
#include "core/progress_record.h"
#include "core/status_record.h"

namespace {

// Saves and loads in a scratch folder and compares the file with a layout built by the test
// support, and the game state with a snapshot. A load is tested by spoiling the state first, so
// that a value matches again only if the load brought it back. The player object stands in for the
// person at the message boxes: it gives the answers queued for it, agrees to the question when
// none is queued, and keeps the texts shown in their order.
const std::string kSaveQuestion = "せ～ぶしてもいいですか？";
const std::string kLoadQuestion = "ろ～どしてもいいですか？";

TEST_F(SaveTest, SaveOfAKnownStateMatchesTheLayoutByteForByte) {
    savefix::Set_Known_State();
    Save_Game();
    const std::string want = savefix::Known_Save();
    const std::string got = save_bytes();
    // The sizes have to agree before the loop below, which indexes both strings by the length of
    // want.
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(savefix::Known_Part1().size(), 142u + 8 + 8 + 0 + 2 + 0);
    EXPECT_EQ(savefix::Known_Part2().size(), 2170u + 8);
    for (size_t i = 0; i < want.size(); ++i)
        if (got[i] != want[i]) {
            // One missing or extra byte shifts all that follow, so the first difference is the
            // useful one and the loop stops there.
            ADD_FAILURE() << "first difference at byte " << i;
            break;
        }
    EXPECT_EQ(player->texts, (std::vector<std::string>{kSaveQuestion, "せ～ぶかんりょう！"}));
    for (const auto& e : std::filesystem::directory_iterator(folder->dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << "a temporary is left: " << e.path();
}

TEST_F(SaveTest, LoadOfTheLayoutRestoresEverySavedValueAndRefreshesTheScreen) {
    folder->write("savedata.svd", savefix::Known_Save());
    savefix::Set_Known_State();
    const std::string want = state_now();
    Chara[0] = StatusRecord{};
    Chara[0].Name = "別人";
    GameProgress = GameProgressRecord{};
    GameProgress.Floor = 1;
    // Floor 1's map is loaded on purpose, so that the load starts from another floor than the
    // saved state's own setup.
    Load_Floor();
    AutoMap = AutoMapArray{};
    WalkSpeed = 5;
    Chara[1].Name = "兵士A";
    bool panel_showed_the_save = false;
    // The panel is open while the final message is up and closed again when Load_Game returns, so
    // its contents have to be looked at from inside the box.
    player->on_box = [&](const std::string& text) {
        if (text == "ろ～どかんりょう！")
            panel_showed_the_save = ConfigWaku->Visible && Opt_Name->Text == "ジャンヌ" && MsdSpd[2]->Value == 1 &&
                                    Opt_SE->Value == 0 && Opt_BGM->Value == 1;
    };
    Load_Game();
    EXPECT_EQ(state_now(), want);
    EXPECT_EQ(Chara[1].Name, "兵士A") << "the enemy is not part of the save";
    EXPECT_EQ(player->texts, (std::vector<std::string>{kLoadQuestion, "ろ～どかんりょう！"}));
    EXPECT_TRUE(panel_showed_the_save);
    EXPECT_FALSE(ConfigWaku->Visible) << "the panel is closed as its button closes it";
    EXPECT_EQ(Busy, 0);
    EXPECT_EQ(Chara[0].Name, "ジャンヌ");
    EXPECT_EQ(WalkSpeed, 15);
    EXPECT_EQ(GameProgress.SeOn, 0);
}

TEST_F(SaveTest, NoToEitherQuestionTouchesNothing) {
    savefix::Set_Known_State();
    player->answers = {platform::Msg_No};
    Save_Game();
    EXPECT_FALSE(folder->exists("savedata.svd"));
    EXPECT_EQ(player->texts, (std::vector<std::string>{kSaveQuestion}));

    folder->write("savedata.svd", savefix::Known_Save());
    // Money and floor are changed after the file is written, so a load that went ahead in spite of
    // the No would change the snapshot.
    Chara[0].Money = 5;
    GameProgress.Floor = 1;
    const std::string before = state_now();
    player->answers = {platform::Msg_No};
    Load_Game();
    EXPECT_EQ(state_now(), before);
    EXPECT_FALSE(ConfigWaku->Visible);
    EXPECT_EQ(save_bytes(), savefix::Known_Save());
}

TEST_F(SaveTest, LoadWithoutASaveSaysSoInOneBox) {
    Load_Game();
    EXPECT_EQ(player->texts, (std::vector<std::string>{"セーブデータが存在しません。\r\nロードを中止します。"}));
}

TEST_F(SaveTest, EachJapaneseCharacterOfTheNameTakesTwoBytes) {
    savefix::Set_Known_State();
    Chara[0].Name = "";
    Save_Game();
    size_t empty_name = save_bytes().size();
    Chara[0].Name = "あいうえおかきく";
    Save_Game();
    const std::string bytes = save_bytes();
    // Eight characters of two bytes each add 16. The count stored before the text is 16 too, low
    // byte first, so it counts bytes and not characters.
    EXPECT_EQ(bytes.size(), empty_name + 16);
    EXPECT_EQ(bytes.substr(4, 2), std::string("\x10\x00", 2)) << "the count stays two bytes";
}

TEST_F(SaveTest, DefeatedFlagsAreTwoBytesEachWithMinusOneAsFFFF) {
    savefix::Set_Known_State();
    GameProgress.DefeatedFlags[4] = 0;
    GameProgress.DefeatedFlags[10] = -1;
    GameProgress.DefeatedFlags[11] = 1;
    Save_Game();
    const std::string bytes = save_bytes();
    // The flags start 166 bytes into the second part. After a first part of 160 bytes that is byte
    // 326, which puts flag 10 at 346. The sum holds only while the texts stored before the flags
    // keep the lengths they have in the known state.
    size_t flags = savefix::Known_Part1().size() + 20 + 2 + 8 + 48 + 84 + 4;
    EXPECT_EQ(bytes.substr(flags + 2 * 4, 2), std::string("\0\0", 2));
    EXPECT_EQ(bytes.substr(flags + 2 * 10, 2), "\xFF\xFF");
    EXPECT_EQ(bytes.substr(flags + 2 * 11, 2), std::string("\x01\x00", 2));
    EXPECT_EQ(bytes.substr(flags + 2 * 999, 2), "\xFF\xFF");
}

TEST_F(SaveTest, ASecondShorterSaveLoadsBackExactly) {
    savefix::Set_Known_State();
    GameProgress.FloorEnemies = "001 002 003 004 005 ";
    Save_Game();
    size_t first = save_bytes().size();
    // The list shrinks from 20 characters to 4, so a save that wrote over the old file without
    // cutting it would leave 16 old bytes at the end, and the size check would fail.
    GameProgress.FloorEnemies = "009 ";
    Chara[0].Money = 77;
    Save_Game();
    const std::string second = state_now();
    EXPECT_LT(save_bytes().size(), first);
    GameProgress.FloorEnemies = "junk";
    Chara[0].Money = 0;
    Load_Game();
    EXPECT_EQ(state_now(), second);
}

TEST_F(SaveTest, AFileLongerThanItsContentStillLoads) {
    // An older, longer save left its tail behind: the four parts are read and the rest ignored.
    folder->write("savedata.svd", savefix::Known_Save() + std::string(300, '\x5A'));
    // This test sets no state of its own beforehand, so the values below have to come from the
    // file.
    Load_Game();
    EXPECT_EQ(Chara[0].Money, 1234);
    EXPECT_EQ(GameProgress.FloorEnemies, "001 002 ");
    EXPECT_EQ(WalkSpeed, 15);
    EXPECT_EQ(player->texts.back(), "ろ～どかんりょう！");
}

TEST_F(SaveTest, AfterALoadOnAnotherFloorTheMapUsesThatFloorAtOnce) {
    savefix::Set_Known_State();
    GameProgress.Floor = GameProgress.Stage = 3;
    GameProgress.FloorEventDone[2] = 1;
    GameProgress.PosX = 7;  // floor 3's "DOWN" cell
    GameProgress.PosY = 31;
    Save_Game();
    // Going to floor 1 between the save and the load makes a map left over from it show up as
    // wrong colours below.
    GameProgress.Floor = 1;
    Load_Floor();
    Load_Game();
    ASSERT_EQ(GameProgress.Floor, 3);
    platform::Surface third;
    ASSERT_TRUE(platform::Resource_Bitmap(502, third));
    // Steps of 7 from 0 to 98 give 15 positions each way, so 225 cells are compared with the
    // floor's picture, and all of them have to match.
    int same = 0, cells = 0;
    for (int y = 0; y < 100; y += 7)
        for (int x = 0; x < 100; x += 7, ++cells) same += Cell_Colour(x, y) == third.pixel(x, y);
    EXPECT_EQ(same, cells);
}

}  // namespace
