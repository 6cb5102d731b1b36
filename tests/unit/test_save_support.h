#pragma once
// Shared pieces of the save tests: a known game state, the bytes its save must have (built
// here field by field from the file layout, not by the game's own writer), a scratch program
// folder and a player who answers the message boxes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game_test.h"
#include "persist/save_image.h"
#include "persist/save_check.h"
#include "persist/save_load.h"
#include "persist_fixture.h"
#include "platform/forms/msgbox.h"
#include "platform/text.h"
#include "shell/form1.h"
#include "core/auto_map.h"
#include "core/input_state.h"
#include "core/progress_record.h"
#include "core/status_record.h"
#include "shell/modules.h"

namespace savefix {

inline std::string le16(int v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }

// Code page 932 bytes, written out by hand.
const std::string kJeanne = "\x83\x57\x83\x83\x83\x93\x83\x6B";  // ジャンヌ
const std::string kHi = "\x83\x71";                              // ヒ

// The heroine and the progress of the known state: one a game can reach (level 3 with the
// experience of the first two levels, HP and the other stats no less than two level-ups
// give, on floor 2's "DOWN" cell, where she arrives from floor 1).
inline void Set_Known_State() {
    StatusRecord& h = Chara[0];
    h = StatusRecord{};
    h.Name = "ジャンヌ";
    h.Level = 3;
    h.HP = 45;
    h.MaxHP = 90;
    h.WP = 12;
    h.MaxWP = 32;
    h.Ofe = 21;
    h.Def = 12;
    h.Exp = 28;
    h.NextExp = 8;
    h.NextExpBase = 14;
    h.Money = 1234;
    h.LastAmount = 7;
    h.SkillList = "001 005 ";
    h.Waza.No = 5; h.Waza.Name = "ヒ"; h.Waza.EffectNo = 2; h.Waza.WpCost = 3; h.Waza.Amount = 30; h.Waza.FieldUse = 1;
    h.GaugeBase = 5; h.Attacks = 1;
    GameProgressRecord& g = GameProgress;
    g = GameProgressRecord{};
    g.Steps = 321; g.Stage = 2; g.Floor = 2; g.FloorEnemies = "001 002 ";
    g.PosX = 84;
    g.PosY = 16;
    g.ViewX = -10;
    g.ViewY = -10;
    g.TileSize = 40;
    g.ViewSpan = 6;
    g.EncounterLeft = 55; g.RegenSteps = 2; g.RegenEvery = 7; g.LastArrow = 40; g.HPFuzzy = 1;
    g.FloorEventDone[1] = 1; g.FloorEventNo = 12;
    g.DefeatedFlags[4] = -1; g.DefeatedFlags[999] = -1;
    g.BgmOn = 1; g.SeOn = 0;
    AutoMap = AutoMapArray{};
    AutoMap(0, 0, 0) = 1;
    AutoMap(7, 3, 2) = 1;
    AutoMap(100, 100, 10) = 1;
    WalkSpeed = 15;
}

// The heroine, first of the four parts of the known save: 33 Longs and five Strings.
inline std::string Known_Part1() {
    using fixture::le32;
    std::string b = le32(0) + fixture::sjis_field(kJeanne);
    for (int v : {3, 45, 90, 12, 32, 21, 0, 12, 0, 28, 8, 14, 1234, 0, 0, 0, 0, 0, 7}) b += le32(v);
    b += fixture::sjis_field("001 005 ") + fixture::sjis_field("");
    b += le32(5) + fixture::sjis_field(kHi) + le32(2) + le32(3) + le32(30) + fixture::sjis_field("") + le32(1);
    for (int v : {0, 0, 5, 0, 0, 0, 0, 1}) b += le32(v);
    return b;
}

inline std::string Known_Part2() {
    using fixture::le32;
    std::string b;
    for (int v : {0, 321, 2, 0, 2}) b += le32(v);
    b += fixture::sjis_field("001 002 ");
    for (int v : {84, 16, -10, -10, 40, 6, 55, 2, 7, 0, 40, 1}) b += le32(v);
    for (int i = 0; i <= 20; ++i) b += le32(i == 1 ? 1 : 0);
    b += le32(12);
    for (int i = 0; i <= 999; ++i) b += (i == 4 || i == 999) ? std::string("\xFF\xFF") : le16(0);
    for (int v : {0, 1, 0}) b += le32(v);
    return b;
}

inline std::string Known_Part3() {
    std::string b(112211, '\0');
    b[0] = 1;
    b[7 + 101 * 3 + 10201 * 2] = 1;
    b[112210] = 1;
    return b;
}

inline std::string Known_Save() { return Known_Part1() + Known_Part2() + Known_Part3() + fixture::le32(15); }

// Answers the message boxes in turn: Yes/No questions from `answers` (Yes once they run
// out), OK boxes with OK; remembers every text and runs `on_box` while a box is open.
struct Player {
    platform::Timer timer{"player"};
    std::vector<std::string> texts;
    std::vector<int> answers;
    std::function<void(const std::string&)> on_box;
    Player() {
        timer.Set_Interval(3);
        timer.handler = [this] {
            if (!platform::Msg_Open()) return;
            std::string text = platform::Msg_Text();
            texts.push_back(text);
            if (on_box) on_box(text);
            bool question = text.find("いいですか？") != std::string::npos;
            int answer = platform::Msg_Ok;
            if (question) {
                answer = answers.empty() ? platform::Msg_Yes : answers.front();
                if (!answers.empty()) answers.erase(answers.begin());
            }
            platform::Msg_Answer(answer);
        };
        timer.Set_Enabled(true);
    }
};

}  // namespace savefix

struct SaveTest : test_support::GameDataTest {
    std::unique_ptr<fixture::ScratchFolder> folder;
    std::unique_ptr<savefix::Player> player;
    void SetUp() override {
        GameDataTest::SetUp();
        folder = std::make_unique<fixture::ScratchFolder>();
        player = std::make_unique<savefix::Player>();
    }
    void TearDown() override {
        player.reset();
        folder.reset();
    }
    std::string save_bytes() const { return folder->read("savedata.svd"); }
    // Every saved value of the current state, in the game's own encoding (for comparisons).
    static std::string state_now() {
        std::string bytes;
        Encode_Save(bytes);
        return bytes;
    }
    // Loads `bytes` as the save over a known state and checks that the load is refused with
    // the read error (naming `field` when one is given), that nothing changed, and that the
    // file was only read.
    void expect_load_refused(const std::string& bytes, const std::string& field = "") {
        folder->write("savedata.svd", bytes);
        Chara[0].Name = "ルナ";
        Chara[0].Money = 3;
        GameProgress.Floor = 1;
        GameProgress.FloorEnemies = "010 ";
        AutoMap(1, 1, 1) = 1;
        WalkSpeed = 10;
        const std::string before = state_now();
        player->texts.clear();
        Load_Game();
        EXPECT_EQ(state_now(), before);
        const std::string refusal = field.empty() ? "読み込みエラーです！" : Refusal_Text({field, ""});
        EXPECT_EQ(player->texts, (std::vector<std::string>{"ろ～どしてもいいですか？", refusal}));
        EXPECT_EQ(folder->read("savedata.svd"), bytes) << "the file is only read";
    }
};
