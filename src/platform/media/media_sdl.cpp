// The window host's audio: SDL2_mixer for the device, effects and the beep on their channels
// (mixer_effects.h), and the music feeding the mixer's music stream: a piece's recording
// (media_recording.h) where the build made one of that very piece, else one FluidSynth
// synthesiser (media_fluid.h).
//
// A worker thread runs every music call, in order: the window never waits for it.  It reads a
// recording when its piece is played, and the soundfont (tens of milliseconds, hundreds for a
// large one) only once a piece needs the synthesiser; a piece is read into a player only when
// it is played, so memory holds what plays, and a switch costs a few milliseconds.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "platform/files.h"
#include "platform/media/media_fluid.h"
#include "platform/media/media_output.h"
#include "platform/media/media_recording.h"
#include "platform/media/mixer_effects.h"
#include "platform/quiet_stderr.h"

namespace platform {

namespace {

constexpr int kRate = kMixerRate;
constexpr int kChannels = kMixerChannels;
constexpr int kDeviceFrames = 2048;  // 46 ms: the audio thread wakes 21 times a second

uint64_t perf_now() { return SDL_GetPerformanceCounter(); }

// The caught lines as notes of the media log (VELDRAN_MEDIA_LOG=1 shows them).
void keep_as_notes(const std::string& caught, std::vector<MediaEvent>& events) {
    size_t at = 0;
    while (at < caught.size()) {
        size_t end = caught.find('\n', at);
        if (end == std::string::npos) end = caught.size();
        if (end > at) events.push_back({MediaEvent::Kind::Note, "audio driver: " + caught.substr(at, end - at)});
        at = end + 1;
    }
}
uint32_t perf_ms(uint64_t ticks) { return uint32_t(ticks * 1000 / SDL_GetPerformanceFrequency()); }

class MixerOutput final : public MediaOutput {
public:
    // `soundfont`: the synthesiser's, "" when none was found (then `warning` says why); the
    // recordings are played unless the player named a soundfont himself.
    MixerOutput(std::string soundfont, std::string warning, bool recordings, std::vector<MediaEvent> first_events)
        : soundfont_(std::move(soundfont)),
          soundfont_warning_(std::move(warning)),
          recordings_(recordings),
          events_(std::move(first_events)) {
        worker_ = std::thread([this] { work(); });
    }

    ~MixerOutput() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        if (worker_.joinable()) worker_.join();
        if (device_open_) {
            Mix_HookMusic(nullptr, nullptr);
            Mix_SetPostMix(nullptr, nullptr);
            effects_.reset();
            Mix_CloseAudio();
        }
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void open_piece(int device, std::shared_ptr<const std::string> midi, const std::string& name) override {
        std::lock_guard<std::mutex> lock(mutex_);
        Piece piece;
        piece.digest = Piece_Digest(*midi);
        piece.midi = std::move(midi);
        piece.name = name;
        pieces_[device] = std::move(piece);
    }
    void play_piece(int device, int serial) override {
        if (device_ready()) push({Job::Play, device, serial, perf_now()});
    }
    void stop_piece(int device) override { push({Job::Stop, device, 0, 0}); }
    void close_piece(int device) override { push({Job::Close, device, 0, 0}); }
    void play_effect(Pcm16 pcm) override {
        if (device_ready()) effects_->play(pcm);
    }
    void beep() override {
        if (device_ready()) effects_->beep();
    }

    void set_volumes(int music, int effects) override {
        music_gain_.store(Volume_Gain(music));
        effects_volume_ = effects;
        if (device_open_) effects_->set_volume(effects);
    }

    std::vector<MediaEvent> take_events() override {
        std::vector<MediaEvent> out;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            out.swap(events_);
        }
        uint64_t audible = audible_after_.exchange(0);
        if (audible)
            out.push_back({MediaEvent::Kind::Note, "first audible sample " + std::to_string(perf_ms(audible)) +
                                                       " ms after the play command"});
        return out;
    }

private:
    struct Piece {
        std::shared_ptr<const std::string> midi;
        std::string name;
        std::string digest;                            // of the MIDI (the tag its recording must carry)
        bool failed = false;                           // the synthesiser cannot play it
        bool looked = false;                           // its recording was looked for ...
        std::shared_ptr<const std::string> recording;  // ... and this is it (null: none that fits)
    };
    struct Job {
        enum Kind { Play, Stop, Close } kind;
        int device;
        int serial;
        uint64_t asked;  // performance counter when the command was sent
    };
    enum Source { kSilence, kSynthesiser, kRecording };  // what feeds the music stream

    // The audio device is opened when the first sound is asked for: until then (the title,
    // a game with its music off and no effect yet) no audio thread runs at all.  True once it
    // is open; a device that cannot open leaves the game silent, with one line that says so.
    bool device_ready() {
        if (device_tried_) return device_open_;
        device_tried_ = true;
        // ALSA prints lines of its own when there is no sound card: they go to the media log
        // instead, and the game's one line about running silent follows.
        QuietStderr quiet;
        bool ok = Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, kDeviceFrames, nullptr, 0) == 0;
        std::string why = ok ? "" : Mix_GetError();
        std::string caught = quiet.finish();
        std::lock_guard<std::mutex> lock(mutex_);
        keep_as_notes(caught, events_);
        if (!ok) {
            events_.push_back(
                {MediaEvent::Kind::Warning, "the audio device cannot open (" + why + "); the game runs silent"});
            return false;
        }
        effects_ = std::make_unique<MixerEffects>();
        effects_->set_volume(effects_volume_);
        Mix_SetPostMix(&MixerOutput::watch_output, this);
        Mix_HookMusic(&MixerOutput::feed_music, this);
        device_open_ = true;
        return true;
    }

    void push(const Job& job) {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(job);
        wake_.notify_all();
    }

    // The worker: the music commands in order.
    void work() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
            if (quit_) return;
            Job job = jobs_.front();
            jobs_.pop_front();
            run(job, lock);
        }
    }

    void silence() {
        source_.store(kSilence);
        synth_.stop();
        recording_.stop();
        current_ = 0;
    }

    void run(const Job& job, std::unique_lock<std::mutex>& lock) {
        switch (job.kind) {
        case Job::Play: play(job, lock); break;
        case Job::Stop:
            if (current_ == job.device) silence();
            break;
        case Job::Close:
            if (current_ == job.device) silence();
            pieces_.erase(job.device);
            break;
        }
    }

    // The piece's recording, read the first time it is played: a recording of this very piece
    // at the synthesiser's rate, or none.  With the lock held; it is let go while reading.
    std::shared_ptr<const std::string> recording_of(Piece& piece, std::unique_lock<std::mutex>& lock) {
        if (!recordings_ || piece.looked) return piece.recording;
        std::string path = Recording_Path(piece.name), digest = piece.digest, name = piece.name;
        lock.unlock();
        std::optional<std::string> bytes = File_Exists(path) ? Read_File(path) : std::nullopt;
        std::string why;
        bool fits = bytes && Recording_Matches(*bytes, digest, kRate / 2, why);
        lock.lock();
        piece.looked = true;
        if (fits) piece.recording = std::make_shared<const std::string>(std::move(*bytes));
        events_.push_back({MediaEvent::Kind::Note, fits ? name + " plays from its recording"
                                                        : name + " goes through the synthesiser" +
                                                              (bytes ? " (" + path + " is " + why + ")" : "")});
        return piece.recording;
    }

    // Loads the library and the soundfont the first time a piece needs them.  With the lock held.
    bool synthesiser_ready(std::unique_lock<std::mutex>& lock) {
        if (synth_tried_) return synth_ok_;
        synth_tried_ = true;
        if (soundfont_.empty()) {
            events_.push_back({MediaEvent::Kind::Warning, soundfont_warning_});
            return false;
        }
        lock.unlock();
        std::string error;
        bool ok = synth_.open(soundfont_, kRate, error);
        lock.lock();
        synth_ok_ = ok;
        if (ok) events_.push_back({MediaEvent::Kind::Note, "music through FluidSynth with " + soundfont_});
        else
            events_.push_back(
                {MediaEvent::Kind::Warning, "the MIDI synthesiser fails (" + error + "); music stays silent"});
        return ok;
    }

    void play(const Job& job, std::unique_lock<std::mutex>& lock) {
        auto it = pieces_.find(job.device);
        if (it == pieces_.end() || it->second.failed) return;
        std::shared_ptr<const std::string> recording = recording_of(it->second, lock);
        std::string error;
        bool ok = false;
        if (recording) {
            source_.store(kSilence);
            synth_.stop();
            ok = recording_.play(recording, true, error);
            if (ok) source_.store(kRecording);
        } else {
            if (!synthesiser_ready(lock)) return;
            it = pieces_.find(job.device);  // only this thread erases pieces, but stay careful
            if (it == pieces_.end()) return;
            std::shared_ptr<const std::string> midi = it->second.midi;
            lock.unlock();
            source_.store(kSilence);
            recording_.stop();
            ok = synth_.play(midi, error);
            if (ok) source_.store(kSynthesiser);
            lock.lock();
        }
        it = pieces_.find(job.device);
        if (!ok) {
            current_ = 0;
            if (it != pieces_.end()) {
                it->second.failed = true;
                // Worded without the file so that one cause gives one line.
                events_.push_back({MediaEvent::Kind::Warning,
                                   "the music fails (" + error + "); the piece it cannot load stays silent"});
                events_.push_back({MediaEvent::Kind::Note, "cannot load " + it->second.name});
            }
            return;
        }
        current_ = job.device;
        uint64_t started = perf_now();
        events_.push_back({MediaEvent::Kind::Started, "", job.serial, perf_ms(started - job.asked)});
        play_asked_.store(job.asked);
    }

    // Runs on the audio thread: the music stream of the mixer, before the effects go on top.
    // The player's music volume scales it here, after the synthesiser: a silent volume still
    // lets the piece play on (and end, and loop) as it would.
    static void feed_music(void* self, Uint8* stream, int len) {
        auto* out = static_cast<MixerOutput*>(self);
        auto* samples = reinterpret_cast<int16_t*>(stream);
        int count = len / int(sizeof(int16_t));
        switch (out->source_.load()) {
        case kRecording: out->recording_.render(samples, count / kChannels); break;
        case kSynthesiser: out->synth_.render(samples, count / kChannels); break;
        default: std::memset(stream, 0, size_t(len)); return;
        }
        float gain = out->music_gain_.load();
        if (gain >= 1.0f) return;
        for (int i = 0; i < count; ++i) samples[i] = int16_t(std::lround(samples[i] * gain));
    }

    // Runs on the audio thread after each mix: notes when a piece just asked for is first heard.
    static void watch_output(void* self, Uint8* stream, int len) {
        auto* out = static_cast<MixerOutput*>(self);
        uint64_t asked = out->play_asked_.load();
        if (!asked) return;
        const int16_t* s = reinterpret_cast<const int16_t*>(stream);
        for (int i = 0; i < len / 2; ++i) {
            if (s[i] > 64 || s[i] < -64) {  // about -54 dB below full scale
                out->audible_after_.store(perf_now() - asked + 1);
                out->play_asked_.store(0);
                return;
            }
        }
    }

    const std::string soundfont_;
    const std::string soundfont_warning_;  // why there is none, when there is none
    const bool recordings_;                // the pieces' recordings may be played
    MidiSynth synth_;                      // its own lock: the audio thread renders from it
    RecordingPlayer recording_;            // the same
    std::atomic<int> source_{kSilence};    // what the audio thread renders from (a Source)
    std::mutex mutex_;                     // guards pieces_, jobs_, events_, quit_, synth_*
    std::condition_variable wake_;
    std::map<int, Piece> pieces_;  // by device id
    std::deque<Job> jobs_;
    std::vector<MediaEvent> events_;
    bool quit_ = false;
    bool synth_tried_ = false;                // the soundfont was loaded (or found missing) ...
    bool synth_ok_ = false;                   // ... and it worked
    int current_ = 0;                         // worker only: the device whose piece plays
    std::atomic<float> music_gain_{1.0f};     // the player's music volume, read by the audio thread
    std::atomic<uint64_t> play_asked_{0};     // set by the worker, cleared by the audio thread
    std::atomic<uint64_t> audible_after_{0};  // counter ticks from the command to the first sound
    std::thread worker_;
    bool device_tried_ = false;              // the main thread's: the audio device was asked for ...
    bool device_open_ = false;               // ... and it opened
    int effects_volume_ = 100;               // percent, for the effects' channels once the device is open
    std::unique_ptr<MixerEffects> effects_;  // on the open device
};

std::string sdl_error() { return SDL_GetError(); }

}  // namespace

std::unique_ptr<MediaOutput> Make_Mixer_Output() {
    std::vector<MediaEvent> events;
    QuietStderr quiet;  // what the audio drivers print goes to the media log
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::string why = sdl_error();
        quiet.finish();
        Media_Warn("veldran: no audio device (" + why + "); the game runs silent");
        return Make_Silent_Output();
    }
    keep_as_notes(quiet.finish(), events);
    std::string warning;
    std::string soundfont = Find_Soundfont(warning);
    // A soundfont the player names is his choice of sound: the recordings, made with the
    // build's, give way to it.
    auto named = [](const char* variable) {
        const char* v = std::getenv(variable);
        return v && *v;
    };
    bool recordings = !named("VELDRAN_SOUNDFONT") && !named("SDL_SOUNDFONTS");
    return std::make_unique<MixerOutput>(std::move(soundfont), std::move(warning), recordings, std::move(events));
}

}  // namespace platform
