/*
 * Converts between UTF-8 bytes and code points and checks byte strings for well-formedness.
 * Decoding never fails: it puts U+FFFD in place of bytes it cannot read, while the validator stops
 * at the first bad sequence. The functions share no state, and decoding does not call the
 * validator.
 */
#include "platform/utf8.h"

namespace platform {

std::u32string Utf8_Decode(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the string gives one U+FFFD for each byte left.
        if (extra < 0 || i + extra >= s.size()) { out.push_back(U'\uFFFD'); ++i; continue; }
        // The mask keeps the lead byte's payload: E3 81 82 starts as 3, then becomes 0xC1 and
        // 0x3042.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = s[i + k];
            if ((cc & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Skipping just one byte lets a character right after a broken lead byte still be decoded.
        if (!ok) { out.push_back(U'\uFFFD'); ++i; continue; }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

std::string Utf8_Encode(char32_t c) {
    std::string out;
    if (c < 0x80) out += char(c);
    else if (c < 0x800) { out += char(0xC0 | (c >> 6)); out += char(0x80 | (c & 0x3F)); }
    else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12)); out += char(0x80 | ((c >> 6) & 0x3F)); out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18)); out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F)); out += char(0x80 | (c & 0x3F));
    }
    return out;
}

std::string Utf8_Encode(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) out += Utf8_Encode(c);
    return out;
}

bool Utf8_Valid(std::string_view s, size_t* bad_at) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        int extra = c < 0x80 ? 0 : c >= 0xC2 && c <= 0xDF ? 1 : (c >> 4) == 0xE ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : -1;
        bool ok = extra >= 0 && s.size() - i > size_t(extra);
        char32_t cp = extra > 0 ? c & (0x3F >> extra) : c;
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char cc = s[i + k];
            ok = (cc & 0xC0) == 0x80;
            cp = cp << 6 | (cc & 0x3F);
        }
        static constexpr char32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
        // Rejects what the lead byte alone cannot show: E0 80 80 gives 0, below 0x800, and ED A0
        // 80 gives the surrogate 0xD800.
        if (ok && extra > 0) ok = cp >= kLeast[extra] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp < 0xE000);
        if (!ok) {
            // The offset is that of the sequence's lead byte, even when a later byte failed.
            if (bad_at) *bad_at = i;
            return false;
        }
        i += size_t(extra) + 1;
    }
    return true;
}

}  // namespace platform
