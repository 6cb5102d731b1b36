#pragma once
// Shared set-up of the shop tests: a fresh window and state, the program folder with the
// data files, and a "player" timer that answers every talk page of the shopkeeper.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game_test.h"
#include "platform/forms/events.h"
#include "platform/files.h"
#include "platform/text.h"
#include "shell/form1.h"
#include "core/game_state.h"
#include "shell/modules.h"
#include "shop/shop.h"

struct ShopTest : test_support::GameDataTest {
    platform::Timer player{"player"};
    int pages_answered = 0;

    void SetUp() override {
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
    void TearDown() override { player.Set_Enabled(false); }

    // The panel's key as the shell routes it.
    void key(int code) { Status_KeyDown(code, 0); }

    // Opens the shop and moves the cursor to `line` (from line 0).
    void open_at(int line) {
        ShopCursor = 0;
        Shop_Open(0);
        for (int i = 0; i < line; ++i) key(40);
        ASSERT_EQ(ShopCursor, line);
    }

    // Enter on the cursor line, then "買う" as the button click delivers it.
    void buy() {
        key(13);
        ASSERT_EQ(ShopConfirm[0], 1) << "the offer shows no buttons";
        platform::Click_Control(*Command3[1]);
    }

    const std::string& shown() const { return Status->Text; }
    bool ends_with(const std::string& tail) const {
        return shown().size() >= tail.size() && shown().compare(shown().size() - tail.size(), tail.size(), tail) == 0;
    }
};
