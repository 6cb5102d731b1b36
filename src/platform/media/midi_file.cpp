#include "platform/media/midi_file.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

struct TempoChange {
    uint64_t tick;
    uint32_t us_per_quarter;
};

// A cursor over the file's bytes; every read checks the end first.
struct Reader {
    std::string_view bytes;
    size_t pos = 0;
    bool fail = false;

    bool has(size_t n) const { return !fail && bytes.size() - pos >= n; }
    uint32_t u8() {
        if (!has(1)) { fail = true; return 0; }
        return static_cast<unsigned char>(bytes[pos++]);
    }
    uint32_t be(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = v << 8 | u8();
        return v;
    }
    uint32_t varlen() {  // at most four bytes of seven bits
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            uint32_t b = u8();
            v = v << 7 | (b & 0x7F);
            if (!(b & 0x80)) return v;
        }
        fail = true;
        return 0;
    }
    void skip(uint32_t n) {
        if (!has(n)) { fail = true; return; }
        pos += n;
    }
};

// Walks one track's events; returns false with `error` set on malformed data.  `end` gets
// the tick of its last event (its end-of-track mark).
bool scan_track(std::string_view data, std::vector<TempoChange>& tempo, uint64_t& end, std::string& error) {
    Reader r{data};
    uint64_t tick = 0;
    uint32_t running = 0;  // running status: the last channel message's status byte
    while (r.pos < data.size()) {
        tick += r.varlen();
        uint32_t status = r.u8();
        if (r.fail) break;
        if (status < 0x80) {  // a data byte: the running status applies
            if (!running) { error = "a data byte without a status byte"; return false; }
            --r.pos;
            status = running;
        }
        if (status == 0xFF) {
            uint32_t type = r.u8();
            uint32_t len = r.varlen();
            if (type == 0x51 && len == 3) {
                size_t at = r.pos;
                uint32_t us = r.be(3);
                if (!r.fail && us > 0) tempo.push_back({tick, us});
                r.pos = at;
            }
            r.skip(len);
            running = 0;
            if (type == 0x2F) break;  // end of track
        } else if (status == 0xF0 || status == 0xF7) {
            r.skip(r.varlen());
            running = 0;
        } else if (status >= 0xF0) {
            error = "status byte " + std::to_string(status) + " is not allowed in a file";
            return false;
        } else {
            uint32_t kind = status >> 4;
            r.skip(kind == 0xC || kind == 0xD ? 1 : 2);
            running = status;
        }
        if (r.fail) break;
    }
    if (r.fail) { error = "a track is cut off in the middle of an event"; return false; }
    end = tick;
    return true;
}

// Milliseconds at tick `end` under the tempo map (500000 us per quarter until the first change).
uint64_t ticks_to_ms(uint64_t end, uint32_t per_quarter, std::vector<TempoChange> tempo) {
    std::stable_sort(tempo.begin(), tempo.end(), [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    uint64_t us_times_ppq = 0;  // microseconds * ticks per quarter, kept exact
    uint64_t at = 0;
    uint32_t us = 500000;
    for (const TempoChange& t : tempo) {
        if (t.tick >= end) break;
        us_times_ppq += (t.tick - at) * us;
        at = t.tick;
        us = t.us_per_quarter;
    }
    us_times_ppq += (end - at) * us;
    return us_times_ppq / per_quarter / 1000;
}

}  // namespace

MidiLength Midi_Length(std::string_view smf) {
    MidiLength out;
    Reader r{smf};
    if (!r.has(14) || smf.substr(0, 4) != "MThd") { out.error = "not a MIDI file (no MThd header)"; return out; }
    r.pos = 4;
    uint32_t header_len = r.be(4);
    if (header_len < 6 || !r.has(header_len)) { out.error = "the MIDI header is cut off"; return out; }
    uint32_t format = r.be(2), declared_tracks = r.be(2), division = r.be(2);
    r.pos = 8 + header_len;
    if (format > 1) { out.error = "MIDI format " + std::to_string(format) + " is not supported (only 0 and 1)"; return out; }
    if (division == 0) { out.error = "the MIDI header gives no time division"; return out; }

    std::vector<TempoChange> tempo;
    uint64_t end = 0;
    while (r.has(8)) {
        std::string_view tag = smf.substr(r.pos, 4);
        r.pos += 4;
        uint32_t len = r.be(4);
        if (!r.has(len)) { out.error = "a chunk runs past the end of the file"; return out; }
        if (tag == "MTrk") {
            uint64_t track_end = 0;
            if (!scan_track(smf.substr(r.pos, len), tempo, track_end, out.error)) return out;
            end = std::max(end, track_end);
            ++out.tracks;
        }
        r.pos += len;  // chunks of other kinds are skipped, as the format asks
    }
    if (out.tracks == 0) { out.error = "the MIDI file has no tracks"; return out; }
    if (uint32_t(out.tracks) < declared_tracks) { out.error = "the MIDI file has fewer tracks than its header says"; return out; }

    uint64_t ms;
    if (division & 0x8000) {  // SMPTE: frames per second and ticks per frame
        int fps = 256 - int(division >> 8);
        uint32_t per_frame = division & 0xFF;
        if (per_frame == 0 || (fps != 24 && fps != 25 && fps != 29 && fps != 30)) {
            out.error = "the MIDI header gives a bad SMPTE time division";
            return out;
        }
        double frames_per_second = fps == 29 ? 29.97 : fps;
        ms = uint64_t(double(end) * 1000.0 / (frames_per_second * per_frame));
    } else {
        ms = ticks_to_ms(end, division, tempo);
    }
    if (end > UINT32_MAX || ms > UINT32_MAX) { out.error = "the MIDI file is too long"; return out; }
    out.ticks = uint32_t(end);
    out.ms = uint32_t(ms);
    out.ok = true;
    return out;
}

}  // namespace platform
