#pragma once
// What the program takes once at start: its arguments, the window's size, the line break of
// the texts it builds.
#include <array>
#include <cstdint>
#include <string>

extern std::string CommandLine;          // the game's arguments as given at start
extern std::array<int32_t, 2> FormSize;  // the window's size captured at load
extern std::string CrLf;                 // carriage return + line feed
