/*
 * Cuts and searches text by character: strings are decoded from UTF-8 to code points, indexed, and
 * encoded again. Left and Right work through Mid, which does the clamping, and the number helpers
 * convert between integers and text.
 */
#include "core/text_util.h"

#include <cmath>

#include "platform/utf8.h"

using platform::Utf8_Decode;
using platform::Utf8_Encode;

int Len(const std::string& s) { return int(Utf8_Decode(s).size()); }

std::string Mid(const std::string& s, int start, int length) {
    std::u32string u = Utf8_Decode(s);
    if (start < 1) start = 1;
    if (size_t(start) > u.size()) return {};
    size_t from = size_t(start - 1);
    // A negative length takes the rest; one that is too long is cut to what remains, so
    // Mid("abcde", 4, 5) gives "de".
    size_t n = length < 0 ? u.size() - from : std::min(u.size() - from, size_t(length));
    return Utf8_Encode(u.substr(from, n));
}

std::string Left(const std::string& s, int n) { return n <= 0 ? std::string() : Mid(s, 1, n); }

std::string Right(const std::string& s, int n) {
    int len = Len(s);
    if (n >= len) return s;
    return n <= 0 ? std::string() : Mid(s, len - n + 1, n);
}

int InStr(const std::string& s, const std::string& find, int start) {
    std::u32string u = Utf8_Decode(s), f = Utf8_Decode(find);
    if (start < 1) start = 1;
    // A start just past the last character is still searched, so an empty find in "abc" from 4
    // returns 4.
    if (size_t(start - 1) > u.size()) return 0;
    size_t at = u.find(f, size_t(start - 1));
    return at == std::u32string::npos ? 0 : int(at) + 1;
}

int64_t Leading_Number(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int64_t v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        // Digits after the thirteenth significant one are read but dropped, which keeps the
        // product far below the int64_t limit.
        if (v < 1000000000000LL) v = v * 10 + (s[i] - '0');
        ++i;
    }
    return negative ? -v : v;
}

int64_t Round_Even(double v) { return int64_t(std::nearbyint(v)); }  // default mode: ties to even

std::string Signed_Text(int64_t v) { return v < 0 ? std::to_string(v) : " " + std::to_string(v); }

std::string Plain_Text(int64_t v) { return std::to_string(v); }

std::string Width_Field(const std::string& text, int width) {
    int len = Len(text);
    return len >= width ? text : std::string(size_t(width - len), ' ') + text;
}

std::string Three_Digits(int64_t v) {
    std::string digits = std::to_string(v < 0 ? -v : v);
    // 12345 becomes "123", while 7 is padded to "007".
    if (digits.size() > 3) digits = digits.substr(0, 3);
    return std::string(3 - digits.size(), '0') + digits;
}
