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
#include "shell/modules.h"
#include "shop/shop.h"

struct ShopTest : test_support::GameDataTest {
    platform::Timer player{"player"};
    int pages_answered = 0;

    void SetUp() override;  // test_fixtures.cpp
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
