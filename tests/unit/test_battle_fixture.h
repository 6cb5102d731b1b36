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
    void SetUp() override;  // test_fixtures.cpp
};
