// The MIDI reader: any bytes as a bgmN.mid file.  What it accepts, it hands on as a clean
// copy that reads again as itself, with the same length.
#include <string_view>

#include "fuzz_support.h"
#include "platform/media/midi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::MidiPiece piece = platform::Midi_Read(std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz::Expect(piece.ok == piece.error.empty(), "a refused file names its reason, an accepted one none");
    if (!piece.ok) return 0;
    fuzz::Expect(piece.tracks > 0, "an accepted file has a track");
    platform::MidiPiece again = platform::Midi_Read(piece.clean);
    fuzz::Expect(again.ok && again.tracks == 1 && again.clamped == 0 && again.dropped == 0, "the clean copy is clean");
    fuzz::Expect(again.clean == piece.clean, "the clean copy reads back as itself");
    // The copy may round a SMPTE length differently by a millisecond; in ticks it is exact.
    // Sums in 64 bits: a length held at its 32-bit ceiling plus the slack must not wrap.
    uint64_t slack = 1 + piece.ms / 1000000, first = piece.ms, copy = again.ms;
    fuzz::Expect(copy + slack >= first && copy <= first + slack, "the clean copy plays as long");
    return 0;
}
