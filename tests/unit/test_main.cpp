// The unit tests' main: the game's names are registered once, as the program does at start.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/files.h"
#include "shell/modules.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Run from anywhere (the repository root as well as the build folder), the tests read the
    // data files of the build's program folder.
    setenv("VELDRAN_PROGRAM_DIR", VELDRAN_TEST_PROGRAM_DIR, 0);
    platform::Set_Program_Folder(std::getenv("VELDRAN_PROGRAM_DIR"));
    Register_All_Names();
    return RUN_ALL_TESTS();
}
