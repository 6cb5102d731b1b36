#pragma once
// Code page 932 (Microsoft's Shift-JIS, with the NEC and IBM extension characters), the
// encoding of every text in the game's files.  Table-driven: the tables are generated at
// build time from the C library's iconv, so every build reads and writes the same bytes
// without calling iconv while the game runs.  The game keeps its text as UTF-8.
#include <string>
#include <string_view>

namespace platform {

// Bytes to UTF-8.  A byte that starts no character of the code page becomes "?"; so does a
// lead byte whose trail byte does not complete a character (the trail byte is read again
// on its own).
std::string From_Sjis(std::string_view sjis);
// The offset of the first byte that starts no character of the code page (npos when every
// byte belongs to one: the text decodes without a "?").
size_t Sjis_Bad_At(std::string_view sjis);
// UTF-8 to bytes.  A character the code page lacks (and a byte that is not UTF-8) becomes "?".
std::string To_Sjis(std::string_view utf8);

// Whether the code page has bytes for this character.  A few characters are written as the
// bytes of a look-alike (the wave dash U+301C as those of U+FF5E): they count as kept.
bool Sjis_Has(char32_t c);
// The characters of a UTF-8 text that the code page lacks, each once, in order of
// appearance ("" when it keeps them all).
std::string Sjis_Lacks(std::string_view utf8);

}  // namespace platform
