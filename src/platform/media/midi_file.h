#pragma once
// Reads a Standard MIDI File from anywhere (the ten pieces are the player's to replace) and
// hands back a clean copy that the synthesiser can play, or a reason why it cannot be played.
// The copy is one format 0 track of the declared tracks' events merged in time order, timed
// in ticks per quarter note, with:
//   - data bytes above 127 (velocities a careless writer stored as 128..255) clamped to 127;
//   - "F7" system-exclusive packets left out (the synthesiser's file player stops at them);
//   - SMPTE time (frames per second) converted to ticks per quarter with a fixed tempo;
//   - only the tempo changes of the meta events kept;
//   - nothing of what follows the declared tracks (padding, a text line, a second file).
// Its length, to the end of the longest declared track through the tempo map, tells the music
// devices when a piece has reached its end (the synthesiser's own "still playing" flag lags).
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct MidiPiece {
    bool ok = false;
    std::string error;    // why the file cannot be played, when !ok
    std::string clean;    // the copy the synthesiser plays, when ok
    uint32_t ms = 0;      // playing time up to the last track's end (at most UINT32_MAX)
    uint64_t ticks = 0;   // the same in ticks of the file
    int tracks = 0;       // declared tracks read
    int clamped = 0;      // data bytes brought down to 127
    int dropped = 0;      // "F7" packets left out
};

MidiPiece Midi_Read(std::string_view smf);

}  // namespace platform
