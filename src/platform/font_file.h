#pragma once
// Where the window font's file is: on the desktop fontconfig finds IPAGothic of the Debian
// package; the browser version carries its own copy.
#include <string>

namespace platform {

// The path of IPAGothic's file; "" and a message naming what to install when there is none.
std::string Find_Font_File(std::string& error);

}  // namespace platform
