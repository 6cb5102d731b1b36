// The set-ups of the fixtures that fill the shared records (MapTest, BattleTest, ShopTest), out of
// their headers: a change to a record's header then rebuilds only the tests that use the record.
#include "test_battle_fixture.h"
#include "test_dungeon_support.h"
#include "test_shop_support.h"

#include "core/input_state.h"
#include "core/program_state.h"
#include "core/progress_record.h"
#include "core/status_record.h"

void test_support::MapTest::SetUp() {
    GameDataTest::SetUp();
    Randomize(7);
    CrLf = "\r\n";
    Load_All_Pictures();
    Script_Store_Init();  // the game's own floor table and scenario script
    GameProgressRecord& g = GameProgress;
    g.Stage = 1;
    g.Floor = 1;
    g.ViewX = g.ViewY = -10;
    g.TileSize = 40;
    g.ViewSpan = 6;
    g.EncounterLeft = 50;
    g.RegenEvery = 7;
    WalkSpeed = 10;
    Chara[0].Name = "ジャンヌ";
    Chara[0].HP = Chara[0].MaxHP = 50;
    Chara[0].WP = Chara[0].MaxWP = 15;
}

void BattleTest::SetUp() {
    GameDataTest::SetUp();
    Game_Setting_Init();
    Randomize(7);
    StatusRecord& h = Chara[0];
    h.Name = "ジャンヌ";
    h.Level = 5;
    h.HP = h.MaxHP = 100;
    h.WP = h.MaxWP = 50;
    h.Ofe = 9;
    h.Def = 4;
    h.OfeBonus = h.DefBonus = 0;
    h.Attacks = 1;
    h.GaugeBase = 5;
    h.Command = 0;
    StatusRecord& e = Chara[1];
    e = StatusRecord{};
    e.No = 2;
    e.Name = "スライム";
    e.Level = 1;
    e.HP = e.MaxHP = 20;
    e.WP = e.MaxWP = 10;
    e.Ofe = 12;
    e.Def = 4;
    e.Exp = 3;
    e.Money = 2;
    e.Attacks = 1;
    e.GaugeBase = 5;
    waku->Show();
    waku->Enabled = true;  // as the battle's opening leaves it
    mess->Show();
}

void ShopTest::SetUp() {
    GameDataTest::SetUp();  // the pixel checks need the font
    Chara[0].Name = "ジャンヌ";
    Chara[0].Level = 1;
    Chara[0].HP = Chara[0].MaxHP = 50;
    Chara[0].WP = Chara[0].MaxWP = 15;
    Chara[0].Ofe = 9;
    Chara[0].Def = 4;
    Chara[0].NextExp = Chara[0].NextExpBase = 10;
    GameProgress.Floor = 1;
    GameProgress.RegenEvery = 7;
    // A talk page waits for a key: the player presses Enter on the panel, as a person would.
    player.handler = [this] {
        if (ShopConfirm[3] == 1 && ShopHold == 1) {
            ++pages_answered;
            Status_KeyDown(13, 0);
        }
    };
    player.Set_Interval(1);
    player.Set_Enabled(true);
}
