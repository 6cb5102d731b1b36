// The MIDI reader: any bytes as a bgmN.mid file.
#include <string_view>

#include "fuzz_support.h"
#include "platform/media/midi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::MidiLength length = platform::Midi_Length(std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz::Expect(length.ok == length.error.empty(), "a refused file names its reason, an accepted one none");
    if (length.ok) fuzz::Expect(length.tracks > 0, "an accepted file has a track");
    return 0;
}
