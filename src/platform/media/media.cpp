// The media layer's device table: one music device per alias, each knowing its piece's
// length from the MIDI file, so "status ... mode" says "stopped" the moment the piece has
// played through, on the virtual clock as well as on the real one.  Only one piece plays at
// a time: playing one stops the other (there is one synthesiser).  Sound effects and the
// beep are passed to the output after their bookkeeping.  The devices keep the host's time:
// the music plays on while the game is held.
#include "platform/media/media.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <set>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/media/media_command.h"
#include "platform/media/media_output.h"
#include "platform/media/midi_file.h"

namespace platform {

namespace {

struct Device {
    int id = 0;
    std::string path;
    uint32_t length_ms = 0;
    bool playing = false;
    uint32_t started = 0;  // tick at which the piece began (corrected by the output's report)
    int serial = 0;        // the play command that started it
};

struct Effect {
    bool on = false;
    uint32_t started = 0;
    uint32_t ms = 0;
};

std::set<std::string> g_warned;            // warnings already printed
MediaLog g_log;
std::map<std::string, Device> g_devices;   // by alias (lower case)
int g_next_device = 1;
int g_next_serial = 1;
Effect g_effect;
int g_music_volume = 100, g_effects_volume = 100;  // percent
std::unique_ptr<MediaOutput> g_output;     // made at first use; declared last: destroyed first

bool echo() {
    static const bool on = [] {
        const char* v = std::getenv("VELDRAN_MEDIA_LOG");
        return v && *v && std::string(v) != "0";
    }();
    return on;
}

void keep_last(std::vector<std::string>& list, const std::string& line) {
    if (list.size() >= kMediaLogKeep) list.erase(list.begin(), list.begin() + kMediaLogKeep / 5);
    list.push_back(line);
}

void note(const std::string& line) {
    keep_last(g_log.events, line);
    if (echo()) std::fprintf(stderr, "media %u: %s\n", Host_Tick(), line.c_str());
}

void warn(const std::string& line) {
    note(line);
    Media_Warn("veldran: " + line);
}

void collect_events() {
    if (!g_output) return;
    for (MediaEvent& e : g_output->take_events()) {
        if (e.kind == MediaEvent::Kind::Started) {
            for (auto& [alias, d] : g_devices)
                if (d.playing && d.serial == e.serial) d.started += e.delay_ms;
            note("piece of play " + std::to_string(e.serial) + " began " + std::to_string(e.delay_ms) + " ms after the command");
        } else if (e.kind == MediaEvent::Kind::Warning) {
            warn(e.text);
        } else {
            note(e.text);
        }
    }
}

MediaOutput& output() {
    if (!g_output) {
        g_output = Host().headless() ? Make_Silent_Output() : Make_Mixer_Output();
        g_output->set_volumes(g_music_volume, g_effects_volume);
    }
    collect_events();
    return *g_output;
}

// Whether the device's piece is still within its length; a piece past its end is stopped.
bool sounding(const std::string& alias, Device& d) {
    // Compared unsigned: a piece longer than 2^31 ms is not "past its end" from the start.
    // (The start may lie a little ahead while the output reports its delay: not yet begun.)
    int32_t elapsed = Tick_Diff(Host_Tick(), d.started);
    if (d.playing && elapsed >= 0 && uint32_t(elapsed) >= d.length_ms) {
        d.playing = false;
        note(alias + " reached its end");
    }
    return d.playing;
}

void open_device(const MediaCommand& c) {
    if (c.words.size() != 2 || c.words[0] != "alias") { note("open without an alias is not supported"); return; }
    const std::string& alias = c.words[1];
    if (g_devices.count(alias)) { note("the alias " + alias + " is already open"); return; }
    FileBytes file = Read_Regular_File(c.device);
    if (!file.bytes) {
        warn("the music file " + c.device + (file.missing ? " is missing" : " " + file.error) +
             "; that piece stays silent");
        return;
    }
    MidiPiece piece = Midi_Read(*file.bytes);
    if (!piece.ok) { warn("the music file " + c.device + " cannot be played: " + piece.error); return; }
    Device d;
    d.id = g_next_device++;
    d.path = c.device;
    d.length_ms = piece.ms;
    // The synthesiser gets the reader's clean copy, never the file as it came.
    output().open_piece(d.id, std::make_shared<const std::string>(std::move(piece.clean)), c.device);
    g_devices[alias] = d;
    note("opened " + alias + ": " + c.device + ", " + std::to_string(piece.ms) + " ms" +
         (piece.clamped ? ", " + std::to_string(piece.clamped) + " data bytes clamped to 127" : "") +
         (piece.dropped ? ", " + std::to_string(piece.dropped) + " F7 packets left out" : ""));
}

std::string status_of(const std::string& alias, Device& d, const MediaCommand& c) {
    if (c.words.size() != 1) return {};
    const std::string& item = c.words[0];
    bool on = sounding(alias, d);
    if (item == "mode") return on ? "playing" : "stopped";
    if (item == "length") return std::to_string(d.length_ms);
    if (item == "position") return std::to_string(on ? std::max(0, Tick_Diff(Host_Tick(), d.started)) : 0);
    return {};
}

void play_device(const std::string& alias, Device& d, const MediaCommand& c) {
    bool from_start = c.words.empty() || (c.words.size() == 2 && c.words[0] == "from" && c.words[1] == "0");
    if (!from_start) { note("play supports only \"from 0\""); return; }
    for (auto& [other, o] : g_devices)
        if (&o != &d && o.playing) { o.playing = false; note(other + " stopped by " + alias); }
    d.playing = true;
    d.started = Host_Tick();
    d.serial = g_next_serial++;
    output().play_piece(d.id, d.serial);
}

std::string run(const std::string& command) {
    MediaCommand c;
    if (!Parse_Media_Command(command, c)) { note("not a command: " + command); return {}; }
    if (c.verb == "open") { open_device(c); return {}; }
    auto it = g_devices.find(c.device);
    if (it == g_devices.end()) { note("no device " + c.device); return {}; }
    Device& d = it->second;
    if (c.verb == "status") return status_of(it->first, d, c);
    if (c.verb == "play") {
        play_device(it->first, d, c);
    } else if (c.verb == "stop") {
        sounding(it->first, d);
        d.playing = false;
        output().stop_piece(d.id);
    } else if (c.verb == "close") {
        output().close_piece(d.id);
        g_devices.erase(it);
    } else {
        note("unknown command " + c.verb);
    }
    return {};
}

}  // namespace

void Media_Prepare() { output(); }

void Media_Warn(const std::string& text) {
    if (g_warned.insert(text).second) std::cerr << text << std::endl;
}

std::string Mci_Send(const std::string& command) {
    collect_events();
    keep_last(g_log.commands, command);
    ++g_log.commands_sent;
    if (echo()) std::fprintf(stderr, "media %u: > %s\n", Host_Tick(), command.c_str());
    return run(command);
}

void Play_Wave(std::string_view wave) {
    if (wave.empty()) { note("effect: no data"); return; }
    Pcm16 pcm;
    std::string error;
    if (!Decode_Wave(wave, pcm, error)) { warn("a sound effect cannot be played: " + error); return; }
    uint32_t now = Host_Tick();
    if (g_effect.on && Tick_Diff(now, g_effect.started) < int32_t(g_effect.ms)) {
        ++g_log.effects_cut;
        note("effect cut off after " + std::to_string(Tick_Diff(now, g_effect.started)) + " of " +
             std::to_string(g_effect.ms) + " ms");
    }
    g_effect = {true, now, pcm.ms()};
    ++g_log.effects_played;
    note("effect: " + std::to_string(wave.size()) + " bytes, " + std::to_string(pcm.rate) + " Hz, " +
         std::to_string(pcm.channels) + " channel(s), " + std::to_string(pcm.ms()) + " ms");
    output().play_effect(std::move(pcm));
}

void Beep() {
    ++g_log.beeps;
    note("beep");
    output().beep();
}

void Set_Volumes(int music_percent, int effects_percent) {
    g_music_volume = std::clamp(music_percent, 0, 100);
    g_effects_volume = std::clamp(effects_percent, 0, 100);
    note("volumes: music " + std::to_string(g_music_volume) + " %, effects " + std::to_string(g_effects_volume) + " %");
    if (g_output) g_output->set_volumes(g_music_volume, g_effects_volume);
}

int Music_Volume() { return g_music_volume; }
int Effects_Volume() { return g_effects_volume; }

const MediaLog& Media_Log() {
    collect_events();
    return g_log;
}

void Media_Reset() {
    if (g_output)
        for (auto& [alias, d] : g_devices) g_output->close_piece(d.id);
    collect_events();
    g_devices.clear();
    g_log = MediaLog();
    g_effect = Effect();
    g_warned.clear();
}

std::string Media_Playing() {
    collect_events();
    for (auto& [alias, d] : g_devices)
        if (sounding(alias, d)) return alias;
    return {};
}

int32_t Media_Position() {
    collect_events();
    for (auto& [alias, d] : g_devices)
        if (sounding(alias, d)) return std::max(0, Tick_Diff(Host_Tick(), d.started));  // the output may still be starting it
    return -1;
}

int Media_Open_Devices() { return int(g_devices.size()); }

}  // namespace platform
