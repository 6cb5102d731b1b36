// A fresh game with a heroine and an enemy ready for a battle, for the battle tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game_test.h"
#include "battle/battle.h"
#include "effects/effect_table.h"
#include "effects/effects.h"
#include "gfx/pictures.h"
#include "platform/files.h"
#include "shell/form1.h"
#include "core/game_state.h"
#include "core/random.h"
#include "shell/modules.h"
#include "shell/startup.h"

// How often `part` occurs in `text`.
inline int Count_Of(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

struct BattleTest : test_support::GameDataTest {
    void SetUp() override {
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
};
