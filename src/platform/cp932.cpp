#include "platform/cp932.h"

#include <array>
#include <cstdint>
#include <vector>

#include "platform/utf8.h"

namespace platform {

namespace {

struct Cp932Pair {
    uint32_t from, to;
};

#include "cp932_table.inc"  // kCp932Decode {bytes, character}, kCp932Encode {character, bytes}

constexpr uint16_t kNone = 0xFFFF;  // neither a character of the code page nor its bytes

// Both directions as direct lookups, built once from the generated lists.
struct Tables {
    std::vector<uint16_t> decode = std::vector<uint16_t>(0x10000, kNone);  // bytes -> character
    std::vector<uint16_t> encode = std::vector<uint16_t>(0x10000, kNone);  // character -> bytes
    std::array<bool, 256> lead{};  // bytes that start a two-byte character

    Tables() {
        for (const Cp932Pair& p : kCp932Decode) {
            decode[p.from] = uint16_t(p.to);
            if (p.from > 0xFF) lead[p.from >> 8] = true;
        }
        for (const Cp932Pair& p : kCp932Encode) encode[p.from] = uint16_t(p.to);
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

uint16_t bytes_of(char32_t c) { return c < 0x10000 ? tables().encode[c] : kNone; }

// The character at `i` and how many bytes it takes (1 with kNone when none starts there).
uint16_t char_at(std::string_view sjis, size_t i, size_t& length) {
    const Tables& t = tables();
    unsigned b = static_cast<unsigned char>(sjis[i]);
    length = 1;
    if (!t.lead[b]) return t.decode[b];
    if (i + 1 < sjis.size()) {
        uint16_t c = t.decode[b << 8 | static_cast<unsigned char>(sjis[i + 1])];
        if (c != kNone) length = 2;
        return c;
    }
    return kNone;
}

}  // namespace

std::string From_Sjis(std::string_view sjis) {
    std::string out;
    out.reserve(sjis.size() * 3 / 2);
    for (size_t i = 0, n; i < sjis.size(); i += n) {
        uint16_t c = char_at(sjis, i, n);
        out += c == kNone ? std::string("?") : Utf8_Encode(char32_t(c));
    }
    return out;
}

size_t Sjis_Bad_At(std::string_view sjis) {
    for (size_t i = 0, n; i < sjis.size(); i += n)
        if (char_at(sjis, i, n) == kNone) return i;
    return std::string_view::npos;
}

std::string To_Sjis(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char32_t c : Utf8_Decode(std::string(utf8))) {
        uint16_t b = bytes_of(c);
        if (b == kNone) out += '?';
        else if (b > 0xFF) { out += char(b >> 8); out += char(b & 0xFF); }
        else out += char(b);
    }
    return out;
}

bool Sjis_Has(char32_t c) { return bytes_of(c) != kNone; }

std::string Sjis_Lacks(std::string_view utf8) {
    std::u32string lacking;
    for (char32_t c : Utf8_Decode(std::string(utf8)))
        if (!Sjis_Has(c) && lacking.find(c) == std::u32string::npos) lacking += c;
    return Utf8_Encode(lacking);
}

}  // namespace platform
