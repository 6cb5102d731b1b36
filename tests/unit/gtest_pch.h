// What every test file reads first, precompiled by GCC (tests/CMakeLists.txt): GoogleTest.
#include <gtest/gtest.h>
