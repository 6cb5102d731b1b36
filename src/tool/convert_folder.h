#pragma once
// The tool without its window: converts both tables of a folder into Teki.dat and Waza.dat.
#include <iosfwd>
#include <string>

// Checks both tables first and writes nothing when one is missing or malformed.  Prints
// what it wrote to `out`, problems to `err`; returns the exit code (0 done, 1 failed).
int Convert_Folder(const std::string& dir, std::ostream& out, std::ostream& err);
