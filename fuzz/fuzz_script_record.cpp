// Load_Record and the leading-number value: the first four bytes are the record number
// (little-endian), the rest is the scenario script (UTF-8 text, the way the store holds it).
#include "fuzz_support.h"
#include "script/script.h"
#include "core/game_state.h"
#include "core/text_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reset_Game_State();  // a clean game for every input; Load_Record replaces all of Record
    fuzz::Front in(data, size);
    int32_t number = int32_t(uint32_t(in.Take(4)));
    ScriptStore[1] = in.Rest();
    Load_Record(number);
    fuzz::Expect(Record.Pos == 1, "a lookup starts typing at the first character");
    fuzz::Expect(Record.Text.find(',') == std::string::npos && Record.Command.find(',') == std::string::npos,
                 "a field never holds the comma that ends it");
    // The scene reads the command by character positions and leading-number values.
    Leading_Number(Record.Command);
    Leading_Number(Mid(Record.Command, 2, 3));
    Leading_Number(Mid(Record.Command, 6, 3));
    int64_t v = Leading_Number(ScriptStore[1]);
    fuzz::Expect(v > -10000000000000LL && v < 10000000000000LL, "the leading-number value stays bounded");
    Len(Record.Text);
    return 0;
}
