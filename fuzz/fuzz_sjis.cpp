// Shift-JIS (code page 932) both ways and the UTF-8 character counting: any bytes as code
// page 932 text (what the data files and tables hold) and as UTF-8 text (what the game holds).
#include "fuzz_support.h"
#include "platform/cp932.h"
#include "platform/utf8.h"
#include "core/text_util.h"

namespace {

bool valid_utf8(const std::string& s) { return platform::Utf8_Encode(platform::Utf8_Decode(s)) == s; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = fuzz::Bytes(data, size);
    std::string text = platform::From_Sjis(bytes);
    fuzz::Expect(valid_utf8(text), "decoded code page 932 is valid UTF-8");
    std::string back = platform::To_Sjis(text);
    fuzz::Expect(platform::From_Sjis(back) == text, "decoded text survives a round trip");

    platform::To_Sjis(bytes);  // the bytes as (possibly broken) UTF-8
    int length = Len(bytes);
    fuzz::Expect(length >= 0 && size_t(length) <= bytes.size(), "a text has at most one character per byte");
    Mid(bytes, 2, 3);
    Right(bytes, 2);
    InStr(bytes, "、", 1);
    return 0;
}
