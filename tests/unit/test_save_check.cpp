// The values a load refuses: each field's bounds and the rules between fields, the message
// that names the field, and that the bounds hold for everything play makes (victories and
// defeats up to the last level, the shop's level-up, the game's own floors).
#include <functional>
#include <random>

#include "battle/battle.h"
#include "core/game_keys.h"
#include "core/growth.h"
#include "core/battle_phase.h"
#include "core/input_state.h"
#include "core/progress_record.h"
#include "core/status_record.h"
#include "dungeon/dungeon.h"
#include "persist/save_check.h"
#include "shell/startup.h"
#include "shop/shop.h"
#include "status/status_model.h"
#include "test_save_support.h"
#include "test_shop_support.h"

namespace {

using Change = std::function<void(StatusRecord& h, GameProgressRecord& g)>;

// The known state (level 3 on floor 2, at its "DOWN" cell) changed as given, then saved,
// read and checked.
SaveFault check_known_state_with(const Change& change) {
    savefix::Set_Known_State();
    change(Chara[0], GameProgress);
    std::string bytes, why;
    SaveImage image;
    EXPECT_TRUE(Encode_Save(bytes));
    EXPECT_TRUE(Decode_Save(bytes, image, why)) << why;
    return Check_Save(image, Game_Floor_Facts());
}

// The ladder's first levels ask for 10, 12, 14 and 17: level 3 has 36 in all.
TEST_F(SaveTest, EachImpossibleValueIsRefusedByItsFieldAndItsNeighbourIsNot) {
    struct Case {
        const char* what;
        Change change;
        const char* field;
    } cases[] = {
        {"the known state", [](StatusRecord&, GameProgressRecord&) {}, ""},
        // The heroine's HP and WP: 1..MaxHP and 0..MaxWP.
        {"HP at MaxHP", [](StatusRecord& h, GameProgressRecord&) { h.HP = h.MaxHP; }, ""},
        {"HP 900 of 90", [](StatusRecord& h, GameProgressRecord&) { h.HP = 900; }, "Chara(0).HP"},
        {"HP 0", [](StatusRecord& h, GameProgressRecord&) { h.HP = 0; }, "Chara(0).HP"},
        {"HP -2147483603", [](StatusRecord& h, GameProgressRecord&) { h.HP = 45 | INT32_MIN; }, "Chara(0).HP"},
        {"WP 0", [](StatusRecord& h, GameProgressRecord&) { h.WP = 0; }, ""},
        {"WP above MaxWP", [](StatusRecord& h, GameProgressRecord&) { h.WP = h.MaxWP + 1; }, "Chara(0).WP"},
        // The stats: no less than the start and the least gain of each level-up, at most 999.
        {"MaxHP -50", [](StatusRecord& h, GameProgressRecord&) { h.MaxHP = -50; }, "Chara(0).MaxHP"},
        {"MaxHP 82, two least gains", [](StatusRecord& h, GameProgressRecord&) { h.MaxHP = 82; }, ""},
        {"MaxHP 81", [](StatusRecord& h, GameProgressRecord&) { h.MaxHP = 81; }, "Chara(0).MaxHP"},
        {"MaxHP 999", [](StatusRecord& h, GameProgressRecord&) { h.MaxHP = 999; }, ""},
        {"MaxHP 1000", [](StatusRecord& h, GameProgressRecord&) { h.MaxHP = 1000; }, "Chara(0).MaxHP"},
        {"MaxWP 28",
         [](StatusRecord& h, GameProgressRecord&) {
             h.MaxWP = 28;
             h.WP = 0;
         },
         "Chara(0).MaxWP"},
        {"Ofe 16", [](StatusRecord& h, GameProgressRecord&) { h.Ofe = 16; }, "Chara(0).Ofe"},
        {"Def 1000", [](StatusRecord& h, GameProgressRecord&) { h.Def = 1000; }, "Chara(0).Def"},
        // The level and the experience ladder.
        {"Level 0", [](StatusRecord& h, GameProgressRecord&) { h.Level = 0; }, "Chara(0).Level"},
        {"Level -16777215", [](StatusRecord& h, GameProgressRecord&) { h.Level = 1 | int32_t(0xFF000000); },
         "Chara(0).Level"},
        {"Level 101", [](StatusRecord& h, GameProgressRecord&) { h.Level = 101; }, "Chara(0).Level"},
        {"Exp one more than the ladder gives", [](StatusRecord& h, GameProgressRecord&) { h.Exp = 29; },
         "Chara(0).Exp"},
        {"NextExp all of the level, Exp that of levels 1 and 2",
         [](StatusRecord& h, GameProgressRecord&) { h.NextExp = 14, h.Exp = 22; }, ""},
        {"NextExp 0 below the last level", [](StatusRecord& h, GameProgressRecord&) { h.NextExp = 0, h.Exp = 36; },
         "Chara(0).NextExp"},
        {"NextExp above the level's base", [](StatusRecord& h, GameProgressRecord&) { h.NextExp = 15, h.Exp = 21; },
         "Chara(0).NextExp"},
        {"NextExpBase of level 4", [](StatusRecord& h, GameProgressRecord&) { h.NextExpBase = 17; },
         "Chara(0).NextExpBase"},
        // Money: 0..999999999.
        {"Money 999999999", [](StatusRecord& h, GameProgressRecord&) { h.Money = 999999999; }, ""},
        {"Money 1000000000", [](StatusRecord& h, GameProgressRecord&) { h.Money = 1000000000; }, "Chara(0).Money"},
        {"Money -2147483648", [](StatusRecord& h, GameProgressRecord&) { h.Money = INT32_MIN; }, "Chara(0).Money"},
        // What every battle's end clears, and what never changes for her.
        {"a burn left", [](StatusRecord& h, GameProgressRecord&) { h.Burn = 3; }, "Chara(0).Burn"},
        {"a sleep left", [](StatusRecord& h, GameProgressRecord&) { h.Sleep = 1; }, "Chara(0).Sleep"},
        {"an attack bonus left", [](StatusRecord& h, GameProgressRecord&) { h.OfeBonus = 10; }, "Chara(0).OfeBonus"},
        {"gauge turns left", [](StatusRecord& h, GameProgressRecord&) { h.GaugeTurns = 4; }, "Chara(0).GaugeTurns"},
        {"a gauge of speed 6", [](StatusRecord& h, GameProgressRecord&) { h.GaugeBase = 6; }, "Chara(0).GaugeBase"},
        {"two attacks a turn", [](StatusRecord& h, GameProgressRecord&) { h.Attacks = 2; }, "Chara(0).Attacks"},
        {"an enemy's number", [](StatusRecord& h, GameProgressRecord&) { h.No = 5; }, "Chara(0).No"},
        {"the last command an escape", [](StatusRecord& h, GameProgressRecord&) { h.Command = 3; }, ""},
        {"a command 4", [](StatusRecord& h, GameProgressRecord&) { h.Command = 4; }, "Chara(0).Command"},
        {"skill slot 22", [](StatusRecord& h, GameProgressRecord&) { h.SelSkill = 22; }, "Chara(0).SelSkill"},
        // Floor, stage and the cell she stands on.
        {"Stage 65281", [](StatusRecord&, GameProgressRecord& g) { g.Stage = 65281; }, "GameProgress.Stage"},
        {"Stage 0", [](StatusRecord&, GameProgressRecord& g) { g.Stage = 0; }, "GameProgress.Stage"},
        {"stage 1 on floor 2", [](StatusRecord&, GameProgressRecord& g) { g.Stage = 1; }, "GameProgress.Stage"},
        {"floor 9, which has no map", [](StatusRecord&, GameProgressRecord& g) { g.Floor = g.Stage = 9; },
         "GameProgress.Floor"},
        {"inside stone at (0, 0)", [](StatusRecord&, GameProgressRecord& g) { g.PosX = g.PosY = 0; },
         "GameProgress.PosX, GameProgress.PosY"},
        // The stages' flags: those of stages 1..k, and she at most one stage above them.
        {"stage 2 finished too (she came back down)",
         [](StatusRecord&, GameProgressRecord& g) { g.FloorEventDone[2] = 1; }, ""},
        {"stage 3 finished, stage 2 not", [](StatusRecord&, GameProgressRecord& g) { g.FloorEventDone[3] = 1; },
         "GameProgress.FloorEventDone(3)"},
        {"stage 1 not finished", [](StatusRecord&, GameProgressRecord& g) { g.FloorEventDone[1] = 0; },
         "GameProgress.Stage"},
        {"a flag of 2", [](StatusRecord&, GameProgressRecord& g) { g.FloorEventDone[1] = 2; },
         "GameProgress.FloorEventDone(1)"},
        {"stage 0 finished", [](StatusRecord&, GameProgressRecord& g) { g.FloorEventDone[0] = 1; },
         "GameProgress.FloorEventDone(0)"},
        // The count-downs.
        {"EncounterLeft 0", [](StatusRecord&, GameProgressRecord& g) { g.EncounterLeft = 0; },
         "GameProgress.EncounterLeft"},
        {"EncounterLeft -16777137", [](StatusRecord&, GameProgressRecord& g) { g.EncounterLeft = int32_t(0xFF00004F); },
         "GameProgress.EncounterLeft"},
        {"EncounterLeft 1", [](StatusRecord&, GameProgressRecord& g) { g.EncounterLeft = 1; }, ""},
        {"EncounterLeft with ten quiet-step purchases",
         [](StatusRecord&, GameProgressRecord& g) { g.EncounterLeft = 3055; }, ""},
        {"RegenEvery lowered to 0", [](StatusRecord&, GameProgressRecord& g) { g.RegenEvery = 0; }, ""},
        {"RegenEvery 3", [](StatusRecord&, GameProgressRecord& g) { g.RegenEvery = 3; }, "GameProgress.RegenEvery"},
        {"RegenSteps 7", [](StatusRecord&, GameProgressRecord& g) { g.RegenSteps = 7; }, ""},
        {"RegenSteps 8", [](StatusRecord&, GameProgressRecord& g) { g.RegenSteps = 8; }, "GameProgress.RegenSteps"},
        {"Steps -1", [](StatusRecord&, GameProgressRecord& g) { g.Steps = -1; }, "GameProgress.Steps"},
        // Flags, options and the view.
        {"facing nowhere yet", [](StatusRecord&, GameProgressRecord& g) { g.LastArrow = 0; }, ""},
        {"facing key 41", [](StatusRecord&, GameProgressRecord& g) { g.LastArrow = 41; }, "GameProgress.LastArrow"},
        {"HPFuzzy 2", [](StatusRecord&, GameProgressRecord& g) { g.HPFuzzy = 2; }, "GameProgress.HPFuzzy"},
        {"BgmOn -1", [](StatusRecord&, GameProgressRecord& g) { g.BgmOn = -1; }, "GameProgress.BgmOn"},
        {"a scene under way", [](StatusRecord&, GameProgressRecord& g) { g.SceneActive = 1; },
         "GameProgress.SceneActive"},
        {"FloorEventNo 1000", [](StatusRecord&, GameProgressRecord& g) { g.FloorEventNo = 1000; },
         "GameProgress.FloorEventNo"},
        {"a defeat flag of 1", [](StatusRecord&, GameProgressRecord& g) { g.DefeatedFlags[7] = 1; },
         "GameProgress.DefeatedFlags(7)"},
        {"tiles of 41 pixels", [](StatusRecord&, GameProgressRecord& g) { g.TileSize = 41; }, "GameProgress.TileSize"},
        {"ViewY far out", [](StatusRecord&, GameProgressRecord& g) { g.ViewY = 1 << 30; }, "GameProgress.ViewY"},
        {"an input lock", [](StatusRecord&, GameProgressRecord& g) { g.InputLock = 1; }, "GameProgress.InputLock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(check_known_state_with(c.change).field, c.field);
    }
}

// The last stages and the last level: the guardian of the last floor leads to the ending, so
// no more than seven stages are finished; level 100 asks for nothing more.
TEST_F(SaveTest, TheLastFloorAndTheLastLevel) {
    auto on_floor_8 = [](StatusRecord&, GameProgressRecord& g) {
        g.Floor = g.Stage = 8;
        g.PosX = 95;  // floor 8's "DOWN" cell
        g.PosY = 97;
        for (int stage = 1; stage <= 7; ++stage) g.FloorEventDone[size_t(stage)] = 1;
    };
    EXPECT_EQ(check_known_state_with(on_floor_8).field, "");
    EXPECT_EQ(check_known_state_with([&](StatusRecord& h, GameProgressRecord& g) {
                  on_floor_8(h, g);
                  g.FloorEventDone[8] = 1;
              }).field,
              "GameProgress.FloorEventDone(8)");

    auto at_level_100 = [](StatusRecord& h, GameProgressRecord&) {
        h.Level = 100;
        h.HP = h.MaxHP = 999;  // 61 least gains of 16 reach the cap
        h.MaxWP = 800;
        h.Ofe = h.Def = 600;
        h.NextExp = 0;
        h.NextExpBase = 9999999;
        h.Exp = 213517990;  // all of levels 1..99
    };
    EXPECT_EQ(check_known_state_with(at_level_100).field, "");
    struct Case {
        const char* what;
        Change change;
        const char* field;
    } cases[] = {
        {"more experience since", [](StatusRecord& h, GameProgressRecord&) { h.Exp = 999999999; }, ""},
        {"less than levels 1..99 ask", [](StatusRecord& h, GameProgressRecord&) { h.Exp = 213517989; }, "Chara(0).Exp"},
        {"still asking for 1", [](StatusRecord& h, GameProgressRecord&) { h.NextExp = 1; }, "Chara(0).NextExp"},
        {"MaxHP below the cap", [](StatusRecord& h, GameProgressRecord&) { h.MaxHP = 998; }, "Chara(0).MaxHP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(check_known_state_with([&](StatusRecord& h, GameProgressRecord& g) {
                      at_level_100(h, g);
                      c.change(h, g);
                  }).field,
                  c.field);
    }
}

// One byte changed in a real save: each load is refused with the field named, and the game
// is left as it was.
TEST_F(SaveTest, AFlippedByteIsRefusedByItsFieldAndChangesNothing) {
    savefix::Set_Known_State();
    std::string good;
    ASSERT_TRUE(Encode_Save(good));
    // Where a field's lowest byte lies: the first byte that changes when only it changes.
    auto offset_of = [&](int32_t& field) {
        int32_t kept = field;
        field ^= 1;
        std::string changed;
        Encode_Save(changed);
        field = kept;
        size_t at = 0;
        while (at < good.size() && good[at] == changed[at]) ++at;
        return at;
    };
    StatusRecord& h = Chara[0];
    GameProgressRecord& g = GameProgress;
    struct Case {
        const char* field;
        int32_t* value;
        int byte;
        uint8_t to;
    } cases[] = {
        {"Chara(0).HP", &h.HP, 3, 0x80},
        {"Chara(0).MaxHP", &h.MaxHP, 3, 0xFF},
        {"Chara(0).Level", &h.Level, 3, 0xFF},
        {"Chara(0).Money", &h.Money, 3, 0x80},
        {"Chara(0).HP", &h.HP, 1, 0x03},
        {"GameProgress.Stage", &g.Stage, 1, 0xFF},
        {"GameProgress.EncounterLeft", &g.EncounterLeft, 3, 0xFF},
        {"GameProgress.PosX, GameProgress.PosY", &g.PosX, 0, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        std::string bytes = good;
        bytes[offset_of(*c.value) + size_t(c.byte)] = char(c.to);
        expect_load_refused(bytes, c.field);
        savefix::Set_Known_State();
    }
}

TEST(SaveRefusal, TheMessageIsTheReadErrorAndTheField) {
    EXPECT_EQ(Refusal_Text({"Chara(0).HP", "Chara(0).HP is 900: outside 1..50"}),
              "読み込みエラーです！\r\nセーブデータの「Chara(0).HP」がありえない値です。");
}

// Floors as pictures: the kinds by colour, and whether every stairs cell leads to a stairs
// cell (then a wall is no place to stand, and the floor is the stage).
TEST(FloorFactsOf, StairsThatKeepHerPlaceLetHerStandAnywhere) {
    auto floor = [](std::initializer_list<std::pair<int, uint32_t>> cells) {
        platform::Surface picture(100, 100);
        for (auto [x, colour] : cells) picture.set(x, 5, colour);
        return picture;
    };
    const uint32_t white = 0xFFFFFF, red = 0xFF0000, blue = 0x0000FF, yellow = 0xFFFF00;
    FloorFacts both = Floor_Facts_Of({floor({{1, blue}, {2, white}, {3, red}}), floor({{1, blue}, {3, red}})});
    ASSERT_EQ(both.kinds.size(), 2u);
    EXPECT_EQ(both.kinds[0][1 + 100 * 5], kStairsDown);
    EXPECT_EQ(both.kinds[0][2 + 100 * 5], kFloor);
    EXPECT_EQ(both.kinds[1][2 + 100 * 5], kWall);
    EXPECT_TRUE(both.stairs_lead_to_stairs);
    EXPECT_FALSE(Floor_Facts_Of({floor({{1, blue}}), floor({{1, blue}, {3, red}})}).stairs_lead_to_stairs)
        << "the first floor has no UP cell: the climb from below keeps her place";
    EXPECT_FALSE(Floor_Facts_Of({floor({{1, blue}, {3, red}, {4, yellow}})}).stairs_lead_to_stairs);

    SaveImage image;
    savefix::Set_Known_State();
    image.hero = Chara[0];
    image.progress = GameProgress;
    image.walk_speed = WalkSpeed;
    image.progress.Floor = image.progress.Stage = 1;
    image.progress.FloorEventDone.fill(0);
    image.progress.PosX = 2;
    image.progress.PosY = 5;
    EXPECT_EQ(Check_Save(image, both).field, "");
    image.progress.PosX = 0;
    EXPECT_EQ(Check_Save(image, both).field, "GameProgress.PosX, GameProgress.PosY");
    FloorFacts keeping = Floor_Facts_Of({floor({{1, blue}, {3, red}, {4, yellow}}), floor({})});
    EXPECT_EQ(Check_Save(image, keeping).field, "") << "after UP2 she may stand where a wall is";
    image.progress.Floor = 2;
    EXPECT_EQ(Check_Save(image, keeping).field, "") << "and her floor is above her stage";
}

// What the check takes for granted of the game's floors: eight of them, each with its "UP"
// and "DOWN" cell and none of the second kind, and every warp's slide ending on a cell that
// is not wall.  A new floor that breaks this fails here before a save on it is refused.
TEST_F(SaveTest, TheGamesFloorsLeadStairsToStairsAndWarpsOntoOpenCells) {
    const FloorFacts& facts = Game_Floor_Facts();
    ASSERT_EQ(facts.kinds.size(), 8u);
    EXPECT_TRUE(facts.stairs_lead_to_stairs);
    int warps = 0;
    for (int floor = 1; floor <= 8; ++floor) {
        GameProgress.Floor = floor;
        Load_Floor();
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                if (Cell_Kind(x, y) != kWarp) continue;
                ++warps;
                GameProgress.PosX = x;
                GameProgress.PosY = y;
                Warp_Slide();
                EXPECT_NE(Cell_Kind(GameProgress.PosX, GameProgress.PosY), kWall)
                    << "floor " << floor << ": the warp at " << x << "," << y << " ends in a wall";
            }
    }
    EXPECT_EQ(warps, 27 + 5 + 21 + 53);
}

// A new game, and what victories, defeats and the shop's level-up make of it up to the last
// level: every state between two battles passes the check.
using PlayThenCheck = ShopTest;
TEST_F(PlayThenCheck, EveryStatePlayMakesBetweenBattlesIsAccepted) {
    fixture::BoxAnswerer boxes;
    platform::Timer pages{"pages"};  // "つづき" for every page of a victory's text
    pages.handler = [] {
        if (BattlePageWait == 1) Command9_Click(0);
    };
    pages.Set_Interval(5);
    pages.Set_Enabled(true);
    Game_Setting_Init();
    ASSERT_EQ(Check_Current_Game().why, "") << "a new game";
    std::mt19937 dice(11);
    auto roll = [&](int64_t most) { return int32_t(std::uniform_int_distribution<int64_t>(0, most)(dice)); };
    int battles = 0, purchases = 0;
    while (Chara[0].Level < kTopLevel && battles < 400) {
        ++battles;
        Enemy_Defaults();
        Chara[1] = WorkStatus;
        waku->Show();
        waku->Enabled = true;  // as the battle's opening leaves it
        std::string text;
        if (battles % 9 == 0) {
            Chara[0].HP = -roll(40);  // knocked out
            Defeat(text);
        } else {
            Chara[1].Exp = roll(battles < 60 ? 400 : 3000000);
            Chara[1].Money = roll(20000);
            Chara[0].HP = 1 + roll(Chara[0].MaxHP - 1);
            Chara[0].Burn = roll(3);
            Chara[0].OfeBonus = roll(30);
            Victory(text);
        }
        BattlePhase = kPhaseLeave;
        Leave_Battle();
        SCOPED_TRACE("battle " + std::to_string(battles) + " at level " + std::to_string(Chara[0].Level));
        ASSERT_EQ(Check_Current_Game().why, "");
        if (battles % 5 == 0 && Chara[0].Money >= 7000) {
            open_at(8);  // "レベルアップ"
            buy();
            key(hot_keys::Shop);
            ++purchases;
            ASSERT_EQ(Check_Current_Game().why, "") << "after the shop's level-up";
        }
    }
    EXPECT_EQ(Chara[0].Level, kTopLevel) << "the last level was reached";
    EXPECT_GT(purchases, 3);
}

}  // namespace
