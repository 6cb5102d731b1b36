#pragma once
// The base fixtures of the unit tests that drive the game.
//   GameTest      every module back at its start values (Reset_All), a fresh Form1 on the
//                 headless host, and a program that has not ended;
//   GameDataTest  that, and what drawing and the data files need: the fonts and the build's
//                 program folder (its Teki.dat, Waza.dat and music).
#include <gtest/gtest.h>

#include <string>

#include "persist_fixture.h"
#include "platform/forms/events.h"
#include "platform/text.h"
#include "shell/form1.h"
#include "shell/modules.h"

namespace test_support {

struct GameTest : ::testing::Test {
    void SetUp() override {
        platform::Set_Program_Ended(false);
        Reset_All();
        Build_Form1();
    }
    void TearDown() override { platform::Set_Program_Ended(false); }
};

struct GameDataTest : GameTest {
    void SetUp() override {
        std::string font_error;  // before any text is measured: a font asked for earlier stays blank
        ASSERT_TRUE(platform::Init_Fonts(font_error)) << font_error;
        GameTest::SetUp();
        fixture::Use_Game_Folder();
    }
};

}  // namespace test_support
