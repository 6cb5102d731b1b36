#include "platform/media/midi_file.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

constexpr uint32_t kDefaultTempo = 500000;     // microseconds per quarter until the first change
constexpr uint64_t kLongestDelta = 0x0FFFFFFF;  // what four bytes of delta time can hold

struct Event {
    uint64_t tick;
    std::string bytes;  // status and data, complete (no running status)
};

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
    std::string_view take(uint32_t n) {
        if (!has(n)) { fail = true; return {}; }
        pos += n;
        return bytes.substr(pos - n, n);
    }
};

std::string varlen_bytes(uint64_t v) {
    std::string s(1, char(v & 0x7F));
    while (v >>= 7) s.insert(s.begin(), char(0x80 | (v & 0x7F)));
    return s;
}

std::string be_bytes(uint32_t v, int n) {
    std::string s;
    for (int i = n - 1; i >= 0; --i) s += char((v >> (8 * i)) & 0xFF);
    return s;
}

std::string tempo_event(uint32_t us) { return std::string{char(0xFF), char(0x51), char(3)} + be_bytes(us, 3); }

struct TrackScan {
    std::vector<Event>& events;
    std::vector<TempoChange>& tempo;
    bool smpte;          // tempo changes mean nothing under SMPTE time
    MidiPiece& out;
};

// Walks one track's events into `scan`; false with out.error set on data it cannot read.
// `end` gets the tick of its end-of-track mark (or of its last event, when the mark is missing).
bool scan_track(std::string_view data, TrackScan& scan, uint64_t& end) {
    Reader r{data};
    uint64_t tick = 0;
    uint32_t running = 0;  // running status: the last channel message's status byte
    while (r.pos < data.size()) {
        tick += r.varlen();
        uint32_t status = r.u8();
        if (r.fail) break;
        if (status < 0x80) {  // a data byte: the running status applies
            if (!running) { scan.out.error = "a data byte without a status byte"; return false; }
            --r.pos;
            status = running;
        }
        if (status == 0xFF) {
            uint32_t type = r.u8();
            std::string_view body = r.take(r.varlen());
            if (r.fail) break;
            if (type == 0x2F) break;  // end of track
            if (type == 0x51 && body.size() == 3 && !scan.smpte) {
                uint32_t us = uint32_t(static_cast<unsigned char>(body[0])) << 16 |
                              uint32_t(static_cast<unsigned char>(body[1])) << 8 | static_cast<unsigned char>(body[2]);
                if (us > 0) {
                    scan.tempo.push_back({tick, us});
                    scan.events.push_back({tick, tempo_event(us)});
                }
            }
            running = 0;
        } else if (status == 0xF0) {
            std::string_view body = r.take(r.varlen());
            if (r.fail) break;
            scan.events.push_back({tick, std::string(1, char(0xF0)) + varlen_bytes(body.size()) + std::string(body)});
            running = 0;
        } else if (status == 0xF7) {
            r.take(r.varlen());
            ++scan.out.dropped;
            running = 0;
        } else if (status > 0xF0) {
            scan.out.error = "status byte " + std::to_string(status) + " is not allowed in a file";
            return false;
        } else {
            uint32_t kind = status >> 4;
            std::string event(1, char(status));
            for (int i = kind == 0xC || kind == 0xD ? 1 : 2; i > 0; --i) {
                uint32_t b = r.u8();
                if (b > 0x7F) { b = 0x7F; ++scan.out.clamped; }
                event += char(b);
            }
            if (r.fail) break;
            scan.events.push_back({tick, std::move(event)});
            running = status;
        }
    }
    if (r.fail) { scan.out.error = "a track is cut off in the middle of an event"; return false; }
    end = tick;
    return true;
}

// Microseconds times ticks per quarter at tick `end` under the tempo map.
uint64_t ticks_to_ms(uint64_t end, uint32_t per_quarter, std::vector<TempoChange> tempo) {
    std::stable_sort(tempo.begin(), tempo.end(), [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    long double us_times_ppq = 0;
    uint64_t at = 0;
    uint32_t us = kDefaultTempo;
    for (const TempoChange& t : tempo) {
        if (t.tick >= end) break;
        us_times_ppq += static_cast<long double>(t.tick - at) * us;
        at = t.tick;
        us = t.us_per_quarter;
    }
    us_times_ppq += static_cast<long double>(end - at) * us;
    long double ms = us_times_ppq / per_quarter / 1000;
    return ms >= static_cast<long double>(UINT64_MAX) ? UINT64_MAX : uint64_t(ms);
}

// The clean copy: one track of the events in time order (stable: at one tick, the earlier
// track first), ending at `end`.
std::string write_clean(uint32_t division, std::vector<Event> events, uint64_t end) {
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.tick < b.tick; });
    std::string track;
    uint64_t at = 0;
    auto advance_to = [&](uint64_t tick) {
        // A gap too long for one delta is bridged by empty text events.
        while (tick - at > kLongestDelta) {
            track += varlen_bytes(kLongestDelta) + std::string{char(0xFF), char(0x01), char(0)};
            at += kLongestDelta;
        }
        track += varlen_bytes(tick - at);
        at = tick;
    };
    for (const Event& e : events) {
        advance_to(e.tick);
        track += e.bytes;
    }
    advance_to(std::max(end, at));
    track += std::string{char(0xFF), char(0x2F), char(0)};
    return "MThd" + be_bytes(6, 4) + be_bytes(0, 2) + be_bytes(1, 2) + be_bytes(division, 2) + "MTrk" +
           be_bytes(uint32_t(track.size()), 4) + track;
}

}  // namespace

MidiPiece Midi_Read(std::string_view smf) {
    MidiPiece out;
    Reader r{smf};
    if (!r.has(14) || smf.substr(0, 4) != "MThd") { out.error = "not a MIDI file (no MThd header)"; return out; }
    r.pos = 4;
    uint32_t header_len = r.be(4);
    if (header_len < 6 || !r.has(header_len)) { out.error = "the MIDI header is cut off"; return out; }
    uint32_t format = r.be(2), declared_tracks = r.be(2), division = r.be(2);
    r.pos = 8 + header_len;
    if (format > 1) { out.error = "MIDI format " + std::to_string(format) + " is not supported (only 0 and 1)"; return out; }
    if (division == 0) { out.error = "the MIDI header gives no time division"; return out; }

    // SMPTE time: frames per second (29 meaning 29.97) and ticks per frame.  Played as ticks
    // per quarter: a quarter of nominal-rate frames, at the tempo that makes it a second of
    // real-rate ones.
    bool smpte = division & 0x8000;
    int fps = smpte ? 256 - int(division >> 8) : 0;
    uint32_t per_frame = division & 0xFF;
    if (smpte && (per_frame == 0 || (fps != 24 && fps != 25 && fps != 29 && fps != 30))) {
        out.error = "the MIDI header gives a bad SMPTE time division";
        return out;
    }
    double real_fps = fps == 29 ? 29.97 : fps;
    uint32_t nominal_fps = fps == 29 ? 30 : uint32_t(fps);

    std::vector<Event> events;
    std::vector<TempoChange> tempo;
    TrackScan scan{events, tempo, smpte, out};
    uint64_t end = 0;
    while (uint32_t(out.tracks) < declared_tracks && r.has(8)) {
        std::string_view tag = smf.substr(r.pos, 4);
        r.pos += 4;
        uint32_t len = r.be(4);
        if (!r.has(len)) { out.error = "a chunk runs past the end of the file"; return out; }
        if (tag == "MTrk") {
            uint64_t track_end = 0;
            if (!scan_track(smf.substr(r.pos, len), scan, track_end)) return out;
            end = std::max(end, track_end);
            ++out.tracks;
        }
        r.pos += len;  // chunks of other kinds are skipped, as the format asks
    }
    // What follows the declared tracks (padding, text, another file) is not read.
    if (out.tracks == 0) { out.error = "the MIDI file has no tracks"; return out; }
    if (uint32_t(out.tracks) < declared_tracks) { out.error = "the MIDI file has fewer tracks than its header says"; return out; }

    uint64_t ms;
    uint32_t clean_division = division;
    if (smpte) {
        ms = uint64_t(std::min<long double>(
            static_cast<long double>(end) * 1000 / (static_cast<long double>(real_fps) * per_frame),
            static_cast<long double>(UINT64_MAX)));
        clean_division = nominal_fps * per_frame;
        events.insert(events.begin(), Event{0, tempo_event(uint32_t(std::lround(1e6 * nominal_fps / real_fps)))});
    } else {
        ms = ticks_to_ms(end, division, tempo);
    }
    out.ticks = end;
    out.ms = uint32_t(std::min<uint64_t>(ms, UINT32_MAX));
    out.clean = write_clean(clean_division, std::move(events), end);
    out.ok = true;
    return out;
}

}  // namespace platform
