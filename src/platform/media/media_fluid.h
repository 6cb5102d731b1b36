#pragma once
// General MIDI music for the window host: one FluidSynth synthesiser (the library is loaded
// at run time, as SDL2_mixer loads it) with the soundfont read once, and one piece playing at
// a time.  It is tuned to be light: half the device's sample rate, 64 voices, linear
// interpolation, no reverb and no chorus, which small game pieces do not miss (bench/
// music_cost measures what each setting costs and changes).
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/media/rate_doubler.h"

namespace platform {

// The General MIDI soundfont the music plays with: VELDRAN_SOUNDFONT when set, else the first
// of SDL_SOUNDFONTS and the Debian soundfont packages' files that is a SoundFont 2 file.
// "" and a warning for the player when there is none.
std::string Find_Soundfont(std::string& warning);

// How the synthesiser runs; the defaults are the game's.
struct SynthSettings {
    int rate_divisor = 2;   // it runs at the device rate divided by this, 1 or 2 (then doubled)
    int polyphony = 64;     // voices at most
    int interpolation = 1;  // FluidSynth's: 0 none, 1 linear, 4 fourth order, 7 seventh order
    bool reverb = false;
    bool chorus = false;
};

class MidiSynth {
public:
    MidiSynth();
    ~MidiSynth();
    MidiSynth(const MidiSynth&) = delete;
    MidiSynth& operator=(const MidiSynth&) = delete;

    // Loads the library and the soundfont (slow: run it off the window's thread); false and a
    // reason when either fails.
    bool open(const std::string& soundfont, int device_rate, std::string& error, const SynthSettings& settings = {});
    // Plays a MIDI file image from its start, cutting off what played before; false and a
    // reason when the image cannot be read.
    bool play(std::shared_ptr<const std::string> midi, std::string& error);
    void stop();
    // Fills `frames` interleaved stereo frames at the device rate: the piece, or silence.
    // Runs on the audio thread.
    void render(int16_t* out, int frames);
    // The same at the synthesiser's own rate, as render() doubles it (for recordings).
    void render_own_rate(int16_t* out, int frames);
    int own_rate() const { return own_rate_; }

private:
    struct Api;
    void drop_player();  // with lock_ held
    void limit(const float* in, int16_t* out, int frames);  // the synthesiser's frames, limited
    bool sounding();                                        // with lock_ held: a piece plays
    void synthesise(int16_t* out, int frames);              // with lock_ held: frames at its own rate

    std::unique_ptr<Api> api_;
    void* settings_ = nullptr;            // fluid_settings_t
    void* synth_ = nullptr;               // fluid_synth_t
    void* player_ = nullptr;              // fluid_player_t of the piece playing, or null
    std::shared_ptr<const std::string> midi_;  // its file image (the player reads it)
    std::mutex lock_;                     // between the audio thread and the music commands
    std::vector<float> synthesised_;      // frames as the synthesiser makes them, at its rate
    float limiter_gain_ = 1.0f;           // the limiter's gain now
    int own_rate_ = 0;                    // the synthesiser's rate
    bool doubled_ = true;                 // render() doubles its frames
    RateDoubler doubler_;
};

}  // namespace platform
