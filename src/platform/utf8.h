#pragma once
// UTF-8 <-> code points.  The game keeps its text as UTF-8 and counts characters.
#include <string>

namespace platform {

std::u32string Utf8_Decode(const std::string& s);
std::string Utf8_Encode(const std::u32string& s);
std::string Utf8_Encode(char32_t c);

}  // namespace platform
