// The unit tests' main: the game's names are registered once, as the program does at start.
#include <gtest/gtest.h>

#include "shell/modules.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    Register_All_Names();
    return RUN_ALL_TESTS();
}
