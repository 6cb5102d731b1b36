// The table-driven code page 932 codec against the C library's iconv, over every code.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "platform/cp932.h"
#include "platform/utf8.h"

namespace {

// What iconv makes of `in` as a whole; false when it refuses any of it.
bool iconv_whole(const char* to, const char* from, const std::string& in, std::string& out) {
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) return false;
    char buf[64];
    char* src = const_cast<char*>(in.data());
    char* dst = buf;
    size_t left = in.size(), room = sizeof buf;
    size_t r = iconv(cd, &src, &left, &dst, &room);
    iconv_close(cd);
    out.assign(buf, size_t(dst - buf));
    return r != size_t(-1) && left == 0;
}

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (unsigned char b : bytes) s += std::string{digits[b >> 4], digits[b & 15]};
    return s;
}

TEST(Cp932, DecodesEveryOneAndTwoByteCodeAsIconvDoes) {
    int decoded = 0;
    for (unsigned b = 0; b < 256; ++b) {
        std::string in(1, char(b)), want;
        if (!iconv_whole("UTF-8", "CP932", in, want)) want = "?";
        else ++decoded;
        ASSERT_EQ(platform::From_Sjis(in), want) << "byte " << hex(in);
    }
    for (unsigned lead = 0x80; lead < 256; ++lead)
        for (unsigned trail = 0; trail < 256; ++trail) {
            std::string in{char(lead), char(trail)}, want, alone;
            if (iconv_whole("UTF-8", "CP932", in, want)) {
                decoded += !iconv_whole("UTF-8", "CP932", in.substr(0, 1), alone);  // one character
                ASSERT_EQ(platform::From_Sjis(in), want) << "bytes " << hex(in);
            } else {
                // Not one character: the bytes are read one by one, each as iconv reads it alone.
                std::string first, second;
                if (!iconv_whole("UTF-8", "CP932", in.substr(0, 1), first)) first = "?";
                if (!iconv_whole("UTF-8", "CP932", in.substr(1), second)) second = "?";
                ASSERT_EQ(platform::From_Sjis(in), first + second) << "bytes " << hex(in);
            }
        }
    EXPECT_EQ(decoded, 191 + 9604);  // the code page's single bytes and two-byte characters
}

TEST(Cp932, EncodesEveryCharacterAsIconvDoes) {
    int encoded = 0;
    for (char32_t c = 0; c < 0x110000; ++c) {
        if (c >= 0xD800 && c < 0xE000) continue;
        std::string utf8 = platform::Utf8_Encode(c), want;
        bool has = iconv_whole("CP932", "UTF-8", utf8, want) && !want.empty();
        ASSERT_EQ(platform::Sjis_Has(c), has) << "U+" << std::hex << uint32_t(c);
        ASSERT_EQ(platform::To_Sjis(utf8), has ? want : "?") << "U+" << std::hex << uint32_t(c);
        encoded += has;
    }
    EXPECT_GT(encoded, 9000);
}

TEST(Cp932, KeepsMicrosoftsExtensionsAndLooksAlikes) {
    struct Case {
        std::string text, bytes, back;  // back: what the bytes read as
    };
    const Case cases[] = {
        {"≒", "\x81\xE0", "≒"},         // also at 0x8790 among the NEC extensions
        {"①", "\x87\x40", "①"},         // NEC row 13
        {"纊", "\xFA\x5C", "纊"},         // IBM extension (also at 0xED40)
        {"\\", "\\", "\\"},              // the backslash stays a backslash
        {"～", "\x81\x60", "～"},
        {"〜", "\x81\x60", "～"},         // the wave dash is written as the full-width tilde
        {"ｱ", "\xB1", "ｱ"},              // half-width katakana: one byte
        {"é😀", "??", "??"},             // lacking: one "?" for each
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hex(platform::To_Sjis(c.text)), hex(c.bytes)) << c.text;
        EXPECT_EQ(platform::From_Sjis(c.bytes), c.back) << c.text;
    }
    EXPECT_EQ(platform::From_Sjis("\x87\x90"), "≒");
    EXPECT_EQ(platform::From_Sjis("\xED\x40"), "纊");
}

TEST(Cp932, NamesTheCharactersItLacks) {
    EXPECT_EQ(platform::Sjis_Lacks("ジャンヌ〜①"), "");
    EXPECT_EQ(platform::Sjis_Lacks("é😀ミナé"), "é😀");
    EXPECT_EQ(platform::Sjis_Lacks(std::string("a\xFF" "b")), "\xEF\xBF\xBD");  // not UTF-8
}

TEST(Cp932, BrokenBytesBecomeQuestionMarks) {
    const std::pair<std::string, std::string> cases[] = {
        {"\x82", "?"},           // a lead byte at the end
        {"\x82\x20" "A", "? A"}, // a lead byte before a blank: both read on their own
        {"\x80\xA0\xFD", "???"}, // bytes the code page leaves unused
        {"\x82\xA0", "あ"},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(platform::From_Sjis(in), want) << hex(in);
}

}  // namespace
