#include "platform/media/media_fluid.h"

#include <SDL.h>
#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <type_traits>

namespace platform {

// The few FluidSynth calls the game makes, looked up in the shared library at run time.
struct MidiSynth::Api {
    void* library = nullptr;
    decltype(&::fluid_set_log_function) set_log_function = nullptr;
    decltype(&::new_fluid_settings) new_settings = nullptr;
    decltype(&::delete_fluid_settings) delete_settings = nullptr;
    decltype(&::fluid_settings_setnum) setnum = nullptr;
    decltype(&::fluid_settings_setint) setint = nullptr;
    decltype(&::fluid_settings_setstr) setstr = nullptr;
    decltype(&::new_fluid_synth) new_synth = nullptr;
    decltype(&::delete_fluid_synth) delete_synth = nullptr;
    decltype(&::fluid_synth_sfload) sfload = nullptr;
    decltype(&::fluid_synth_write_float) write_float = nullptr;
    decltype(&::fluid_synth_system_reset) system_reset = nullptr;
    decltype(&::fluid_synth_set_interp_method) set_interp_method = nullptr;
    decltype(&::new_fluid_player) new_player = nullptr;
    decltype(&::delete_fluid_player) delete_player = nullptr;
    decltype(&::fluid_player_add_mem) player_add_mem = nullptr;
    decltype(&::fluid_player_play) player_play = nullptr;
    decltype(&::fluid_player_get_status) player_status = nullptr;

    // The library is never unloaded: its threads (and those of the libraries it pulls in)
    // may still run at exit, and unloading the code under them crashes the program.

    bool load(std::string& error) {
        for (const char* name : {"libfluidsynth.so.3", "libfluidsynth.so"})
            if ((library = SDL_LoadObject(name))) break;
        if (!library) { error = std::string("FluidSynth is not installed (") + SDL_GetError() + ")"; return false; }
        bool ok = true;
        auto find = [&](auto& fn, const char* symbol) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_LoadFunction(library, symbol));
            ok = ok && fn;
        };
        find(set_log_function, "fluid_set_log_function");
        find(new_settings, "new_fluid_settings");
        find(delete_settings, "delete_fluid_settings");
        find(setnum, "fluid_settings_setnum");
        find(setint, "fluid_settings_setint");
        find(setstr, "fluid_settings_setstr");
        find(new_synth, "new_fluid_synth");
        find(delete_synth, "delete_fluid_synth");
        find(sfload, "fluid_synth_sfload");
        find(write_float, "fluid_synth_write_float");
        find(system_reset, "fluid_synth_system_reset");
        find(set_interp_method, "fluid_synth_set_interp_method");
        find(new_player, "new_fluid_player");
        find(delete_player, "delete_fluid_player");
        find(player_add_mem, "fluid_player_add_mem");
        find(player_play, "fluid_player_play");
        find(player_status, "fluid_player_get_status");
        if (!ok) error = "the FluidSynth library lacks a function the game needs";
        return ok;
    }
};

namespace {

fluid_settings_t* as_settings(void* p) { return static_cast<fluid_settings_t*>(p); }
fluid_synth_t* as_synth(void* p) { return static_cast<fluid_synth_t*>(p); }
fluid_player_t* as_player(void* p) { return static_cast<fluid_player_t*>(p); }

}  // namespace

namespace {

bool is_soundfont(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    char head[12] = {};
    if (!f.read(head, sizeof head)) return false;
    return std::string(head, 4) == "RIFF" && std::string(head + 8, 4) == "sfbk";
}

}  // namespace

// The explicit setting wins (and is not second-guessed); otherwise SDL's own variable, then
// Debian's default General MIDI soundfont and the two GM soundfont packages.  Debian's
// SDL2_mixer reads SDL_SOUNDFONTS only with SDL_FORCE_SOUNDFONTS=1, so the soundfont is
// always handed over explicitly.
std::string Find_Soundfont(std::string& warning) {
    auto warn = [&](const std::string& text) { warning = text; };
    if (const char* set = std::getenv("VELDRAN_SOUNDFONT"); set && *set) {
        if (is_soundfont(set)) return set;
        warn(std::string("the soundfont VELDRAN_SOUNDFONT=") + set +
             " is missing or not a SoundFont 2 file; music stays silent");
        return {};
    }
    std::vector<std::string> candidates;
    if (const char* sdl = std::getenv("SDL_SOUNDFONTS"); sdl && *sdl) {
        std::string list = sdl;
        for (size_t at = 0; at <= list.size();) {
            size_t end = list.find(';', at);
            if (end == std::string::npos) end = list.size();
            if (end > at) candidates.push_back(list.substr(at, end - at));
            at = end + 1;
        }
    }
    // The small soundfont first: 6 MB in memory against 150 MB for FluidR3, and the pieces
    // were written against it.
    for (const char* p : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                          "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/soundfonts/default.sf2"})
        candidates.push_back(p);
    for (const std::string& c : candidates)
        if (is_soundfont(c)) return c;
    warn("no General MIDI soundfont found (set VELDRAN_SOUNDFONT, or install timgm6mb-soundfont); music stays silent");
    return {};
}

MidiSynth::MidiSynth() = default;

MidiSynth::~MidiSynth() {
    std::lock_guard<std::mutex> hold(lock_);
    drop_player();
    if (synth_) api_->delete_synth(as_synth(synth_));
    if (settings_) api_->delete_settings(as_settings(settings_));
}

bool MidiSynth::open(const std::string& soundfont, int device_rate, std::string& error, const SynthSettings& tuning) {
    auto api = std::make_unique<Api>();
    if (!api->load(error)) return false;
    // Its warnings (a missing instrument, say) are no business of the player's terminal.
    for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) api->set_log_function(level, nullptr, nullptr);
    fluid_settings_t* settings = api->new_settings();
    if (!settings) { error = "FluidSynth cannot start"; return false; }
    const bool doubled = tuning.rate_divisor == 2;
    const int rate = doubled ? device_rate / 2 : device_rate;
    api->setnum(settings, "synth.sample-rate", rate);  // doubled again in render()
    api->setint(settings, "synth.polyphony", tuning.polyphony);
    api->setint(settings, "synth.reverb.active", tuning.reverb ? 1 : 0);
    api->setint(settings, "synth.chorus.active", tuning.chorus ? 1 : 0);
    api->setnum(settings, "synth.gain", 1.0);
    api->setstr(settings, "player.timing-source", "sample");  // the player follows render()
    fluid_synth_t* synth = api->new_synth(settings);
    if (!synth) {
        api->delete_settings(settings);
        error = "FluidSynth cannot start";
        return false;
    }
    if (api->sfload(synth, soundfont.c_str(), 1) == FLUID_FAILED) {
        api->delete_synth(synth);
        api->delete_settings(settings);
        error = "the soundfont " + soundfont + " cannot be read";
        return false;
    }
    api->set_interp_method(synth, -1, tuning.interpolation);  // the default 4th order costs twice linear's
    std::lock_guard<std::mutex> hold(lock_);
    api_ = std::move(api);
    settings_ = settings;
    synth_ = synth;
    own_rate_ = rate;
    doubled_ = doubled;
    return true;
}

void MidiSynth::drop_player() {
    if (!player_) return;
    api_->delete_player(as_player(player_));
    player_ = nullptr;
    midi_.reset();
    api_->system_reset(as_synth(synth_));  // no note of the old piece hangs on
}

bool MidiSynth::play(std::shared_ptr<const std::string> midi, std::string& error) {
    std::lock_guard<std::mutex> hold(lock_);
    if (!synth_) { error = "no synthesiser"; return false; }
    drop_player();
    fluid_player_t* player = api_->new_player(as_synth(synth_));
    if (!player) { error = "FluidSynth cannot make a player"; return false; }
    if (api_->player_add_mem(player, midi->data(), midi->size()) != FLUID_OK || api_->player_play(player) != FLUID_OK) {
        api_->delete_player(player);
        error = "FluidSynth cannot read the piece";
        return false;
    }
    player_ = player;
    midi_ = std::move(midi);
    limiter_gain_ = 1.0f;  // a new piece is not held down by the last one's peaks
    return true;
}

void MidiSynth::stop() {
    std::lock_guard<std::mutex> hold(lock_);
    drop_player();
}

void MidiSynth::limit(const float* in, int16_t* out, int frames) {
    // A peak limiter: the gain drops at once to keep a frame under the ceiling and comes back
    // over about a fifth of a second, so loud pieces from elsewhere do not clip; the game's
    // own pieces stay below it but for a few peaks of the boss battle's.
    constexpr float kCeiling = 0.9f;        // about -1 dB below full scale
    constexpr float kRecovery = 0.00025f;   // per synthesised frame (22 050 a second)
    for (int i = 0; i < frames; ++i, in += 2, out += 2) {
        float peak = std::max(std::fabs(in[0]), std::fabs(in[1]));
        float allowed = peak * limiter_gain_ > kCeiling ? kCeiling / peak : 1.0f;
        limiter_gain_ = allowed < limiter_gain_ ? allowed : std::min(allowed, limiter_gain_ + kRecovery);
        for (int c = 0; c < 2; ++c)
            out[c] = int16_t(std::lround(std::clamp(in[c] * limiter_gain_, -1.0f, 1.0f) * 32767.0f));
    }
}

bool MidiSynth::sounding() { return player_ && api_->player_status(as_player(player_)) == FLUID_PLAYER_PLAYING; }

void MidiSynth::synthesise(int16_t* out, int frames) {
    synthesised_.resize(size_t(frames) * 2);
    api_->write_float(as_synth(synth_), frames, synthesised_.data(), 0, 2, synthesised_.data(), 1, 2);
    limit(synthesised_.data(), out, frames);
}

void MidiSynth::render(int16_t* out, int frames) {
    std::lock_guard<std::mutex> hold(lock_);
    if (!sounding()) {
        // Nothing to synthesise: the piece ended or none plays.
        std::memset(out, 0, size_t(frames) * 2 * sizeof(int16_t));
        doubler_.reset();
        return;
    }
    if (!doubled_) return synthesise(out, frames);
    int count = 0;
    int16_t* own = doubler_.source_frames(frames, count);
    synthesise(own, count);
    doubler_.emit(out, frames);
}

void MidiSynth::render_own_rate(int16_t* out, int frames) {
    std::lock_guard<std::mutex> hold(lock_);
    if (!sounding()) {
        std::memset(out, 0, size_t(frames) * 2 * sizeof(int16_t));
        return;
    }
    synthesise(out, frames);
}

}  // namespace platform
