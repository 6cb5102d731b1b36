#pragma once
// Reads how long a Standard MIDI File plays: the end of its longest track, converted to
// milliseconds through the tempo map.  The music devices use this to know when a piece has
// reached its end (the synthesiser's own "still playing" flag lags by seconds).
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct MidiLength {
    bool ok = false;
    std::string error;    // why the file cannot be played, when !ok
    uint32_t ms = 0;      // playing time up to the last track's end
    uint32_t ticks = 0;   // the same in ticks
    int tracks = 0;
};

MidiLength Midi_Length(std::string_view smf);

}  // namespace platform
