#pragma once
// UTF-8 <-> code points.  The game keeps its text as UTF-8 and counts characters.
#include <string>
#include <string_view>

namespace platform {

std::u32string Utf8_Decode(const std::string& s);
std::string Utf8_Encode(const std::u32string& s);
std::string Utf8_Encode(char32_t c);
// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing past
// U+10FFFF); when not, `bad_at` gets the offset of the first byte that is not.
bool Utf8_Valid(std::string_view s, size_t* bad_at = nullptr);

}  // namespace platform
