// The browser's audio: SDL2_mixer for the device (the page's audio context), effects and the
// beep on their channels (mixer_effects.h), and the music from Ogg Vorbis recordings of the
// pieces, made at build time by the desktop's synthesiser with its soundfont and settings
// (tools/render_music.cpp): no synthesiser runs in the page.  The device table
// (media.cpp) decides what plays and counts each piece's length from its MIDI file, as on
// the desktop; this output only starts and stops the recording of the piece asked for.  The
// page fetches the recordings after the game has started (the title needs none of them): a
// piece asked for before its recording is there starts when it arrives, and its Started event
// says how late, so that its length is counted from then.
#include <SDL.h>
#include <SDL_mixer.h>
#include <emscripten.h>

#include <sys/stat.h>

#include <cmath>
#include <map>
#include <string>

#include "platform/media/media_output.h"
#include "platform/media/mixer_effects.h"

// What the page's audio is doing, for the page and its tests: the recording playing ("" for
// none), and each sound effect handed to the mixer with its length.
EM_JS(void, veldran_note_music, (const char* file), { Module.veldranMusic = UTF8ToString(file); })
EM_JS(void, veldran_note_effect, (int ms), {
    Module.veldranEffects = (Module.veldranEffects || 0) + 1;
    Module.veldranLastEffectMs = ms;
})

// The page's audio context, made before SDL would make one of its own: with the latency of a
// player of recordings rather than of an instrument, Chromium renders and sends the sound in
// larger pieces (its output 72 ms behind instead of 32, on top of the mixer's 46 ms buffer),
// which on the map costs the browser about a quarter less.  Resumed by the first click or key,
// as SDL's own would be.
EM_JS(void, veldran_make_audio_context, (), {
    if (typeof AudioContext == "undefined") return;
    Module.SDL2 = Module.SDL2 || {};
    if (Module.SDL2.audioContext) return;
    try {
        Module.SDL2.audioContext = new AudioContext({latencyHint : "playback"});
    } catch (e) {
        return;  // SDL makes its own
    }
    autoResumeAudioContext(Module.SDL2.audioContext);
})

namespace platform {

namespace {

constexpr int kDeviceFrames = 2048;  // 46 ms a buffer, as on the desktop

// bgm5.mid -> bgm5.ogg beside it.
std::string recording_of(const std::string& midi_path) {
    std::string path = midi_path;
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.erase(dot);
    return path + ".ogg";
}

class WebMixerOutput final : public MediaOutput {
public:
    ~WebMixerOutput() override {
        if (device_open_) {
            drop_music();
            effects_.reset();
            Mix_CloseAudio();
        }
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void open_piece(int device, std::shared_ptr<const std::string>, const std::string& name) override {
        recordings_[device] = recording_of(name);
    }

    void play_piece(int device, int serial) override {
        if (!device_ready()) return;
        drop_music();
        waiting_ = {};
        auto it = recordings_.find(device);
        if (it == recordings_.end()) return;
        struct stat file {};
        if (stat(it->second.c_str(), &file) != 0) {  // still on its way from the page
            waiting_ = {device, serial, SDL_GetTicks()};
            return;
        }
        start(device, serial, it->second, 0);
    }

    void stop_piece(int device) override {
        if (device_open_ && current_ == device) drop_music();
        if (waiting_.device == device) waiting_ = {};
    }

    void close_piece(int device) override {
        stop_piece(device);
        recordings_.erase(device);
    }

    void play_effect(Pcm16 pcm) override {
        if (!device_ready()) return;
        effects_->play(pcm);
        veldran_note_effect(int(pcm.ms()));
    }
    void beep() override {
        if (device_ready()) effects_->beep();
    }

    // The player's music volume scales the recording: a silent volume still lets the piece
    // play on (and end, and loop) as it would.
    void set_volumes(int music, int effects) override {
        music_volume_ = int(std::lround(Volume_Gain(music) * MIX_MAX_VOLUME));
        effects_volume_ = effects;
        if (!device_open_) return;
        Mix_VolumeMusic(music_volume_);
        effects_->set_volume(effects);
    }

    std::vector<MediaEvent> take_events() override {
        start_when_arrived();
        std::vector<MediaEvent> out;
        out.swap(events_);
        return out;
    }

private:
    // The page's audio opens with the first sound asked for: until then (the title, a game
    // with its music off and no effect yet) no audio runs in the page at all.
    bool device_ready() {
        if (device_tried_) return device_open_;
        device_tried_ = true;
        veldran_make_audio_context();
        if (Mix_OpenAudioDevice(kMixerRate, AUDIO_S16SYS, kMixerChannels, kDeviceFrames, nullptr, 0) != 0) {
            events_.push_back({MediaEvent::Kind::Warning, "the page's audio cannot open (" +
                                                              std::string(Mix_GetError()) + "); the game runs silent"});
            return false;
        }
        Mix_Init(MIX_INIT_OGG);
        effects_ = std::make_unique<MixerEffects>();
        effects_->set_volume(effects_volume_);
        Mix_VolumeMusic(music_volume_);
        device_open_ = true;
        return true;
    }

    // A piece that waits for its recording.
    struct Waiting {
        int device = 0;  // 0: none waits
        int serial = 0;
        uint32_t since = 0;  // SDL's ticks when it was asked for
    };

    void start_when_arrived() {
        if (!waiting_.device) return;
        auto it = recordings_.find(waiting_.device);
        struct stat file {};
        if (it == recordings_.end() || stat(it->second.c_str(), &file) != 0) return;
        const Waiting w = waiting_;
        waiting_ = {};
        start(w.device, w.serial, it->second, SDL_GetTicks() - w.since);
    }

    void start(int device, int serial, const std::string& path, uint32_t late_ms) {
        music_ = Mix_LoadMUS(path.c_str());
        if (!music_) {
            // Worded without the file so that one cause gives one line.
            events_.push_back({MediaEvent::Kind::Warning, std::string("a music recording cannot be played (") +
                                                              Mix_GetError() + "); that piece stays silent"});
            events_.push_back({MediaEvent::Kind::Note, "cannot load " + path});
            return;
        }
        Mix_VolumeMusic(music_volume_);
        if (Mix_PlayMusic(music_, 0) != 0) {  // once: the keep-alive timer restarts it
            events_.push_back({MediaEvent::Kind::Note, std::string("cannot play ") + path + ": " + Mix_GetError()});
            drop_music();
            return;
        }
        current_ = device;
        veldran_note_music(path.c_str());
        events_.push_back({MediaEvent::Kind::Started, "", serial, late_ms});
    }

    void drop_music() {
        if (music_) {
            Mix_HaltMusic();
            Mix_FreeMusic(music_);
            veldran_note_music("");
        }
        music_ = nullptr;
        current_ = 0;
    }

    std::map<int, std::string> recordings_;  // by device id: the piece's Ogg Vorbis file
    Mix_Music* music_ = nullptr;             // the recording playing, or null
    int current_ = 0;                        // its device
    Waiting waiting_;                        // the piece asked for whose recording is not there yet
    int music_volume_ = MIX_MAX_VOLUME;
    int effects_volume_ = 100;                         // percent
    bool device_tried_ = false, device_open_ = false;  // the page's audio was asked for, and opened
    std::vector<MediaEvent> events_;
    std::unique_ptr<MixerEffects> effects_;  // on the open device
};

}  // namespace

std::unique_ptr<MediaOutput> Make_Mixer_Output() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Media_Warn(std::string("veldran: no audio in this browser (") + SDL_GetError() + "); the game runs silent");
        return Make_Silent_Output();
    }
    return std::make_unique<WebMixerOutput>();
}

}  // namespace platform
