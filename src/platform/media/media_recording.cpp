/*
 * Reads Ogg Vorbis images from memory, checks whether one was made from a given piece, and plays
 * it for the audio thread. A Stream feeds vorbisfile from the shared image; play() installs one,
 * render() pulls frames from it through decode(), and the end of the data drops it, after which
 * render() gives silence. The lock guards the stream and the doubler, which the audio thread
 * shares with the callers of play() and stop().
 */
#include "platform/media/media_recording.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform {

std::string Piece_Digest(const std::string& clean_midi) {
    uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a, 64 bits
    // Bytes are taken unsigned, since a sign-extended char above 0x7F would flip the upper bits of
    // the hash.
    for (unsigned char c : clean_midi) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    // Sixteen digits and the terminating zero; leading zeros are kept, so digests compare as plain
    // text.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

std::string Recording_Path(const std::string& midi_path) {
    std::string path = midi_path;
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    // A dot counts only in the last path component: "music.d/bgm5" keeps its directory and becomes
    // "music.d/bgm5.ogg".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.erase(dot);
    return path + ".ogg";
}

// An Ogg Vorbis stream read from a file image in memory.
struct RecordingPlayer::Stream {
    std::shared_ptr<const std::string> bytes;
    // The read position, kept within 0..bytes->size() by seek() and read(), so the subtraction in
    // read() cannot wrap.
    size_t at = 0;
    OggVorbis_File file{};
    bool open = false;

    // ov_clear runs only after a successful open, and before the image is released, as members are
    // destroyed after this body.
    ~Stream() {
        if (open) ov_clear(&file);
    }

    static size_t read(void* to, size_t size, size_t count, void* self) {
        auto* s = static_cast<Stream*>(self);
        size_t n = std::min(size * count, s->bytes->size() - s->at);
        std::memcpy(to, s->bytes->data() + s->at, n);
        s->at += n;
        // Counts whole items as fread does; 0 tells vorbisfile that the data has ended.
        return size ? n / size : 0;
    }
    static int seek(void* self, ogg_int64_t offset, int whence) {
        auto* s = static_cast<Stream*>(self);
        int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(s->at) : int64_t(s->bytes->size());
        int64_t to = base + offset;
        // Seeking exactly to the end is allowed; vorbisfile does that to learn the length.
        if (to < 0 || to > int64_t(s->bytes->size())) return -1;
        s->at = size_t(to);
        return 0;
    }
    static long tell(void* self) { return long(static_cast<Stream*>(self)->at); }

    // False and the reason when the image is no Ogg Vorbis stream.
    bool start(std::shared_ptr<const std::string> image, std::string& error) {
        bytes = std::move(image);
        // No close callback is needed because the shared pointer owns the image. The decoder keeps
        // `this` as its data source, so a started Stream must stay at its address.
        ov_callbacks io{&Stream::read, &Stream::seek, nullptr, &Stream::tell};
        if (ov_open_callbacks(this, &file, nullptr, 0, io) != 0) {
            error = "not an Ogg Vorbis recording";
            return false;
        }
        open = true;
        return true;
    }
};

// The cheap format check comes before the tag; whichever test fails first supplies the reason.
bool Recording_Matches(const std::string& ogg, const std::string& digest, int rate, std::string& why) {
    RecordingPlayer::Stream probe;  // reads only the headers
    if (!probe.start(std::make_shared<const std::string>(ogg), why)) return false;
    // -1 asks for the current logical bitstream, here the first.
    vorbis_info* info = ov_info(&probe.file, -1);
    if (!info || info->channels != 2 || info->rate != rate) {
        why = "a recording in another format than the synthesiser's";
        return false;
    }
    vorbis_comment* tags = ov_comment(&probe.file, -1);
    const char* made_from = tags ? vorbis_comment_query(tags, kRecordingTag, 0) : nullptr;
    if (!made_from || digest != made_from) {
        why = "a recording of another piece";
        return false;
    }
    return true;
}

RecordingPlayer::RecordingPlayer() = default;
RecordingPlayer::~RecordingPlayer() = default;

// The headers are parsed before the lock is taken, so the audio thread does not wait for them, and
// a recording that fails to open leaves the current one playing.
bool RecordingPlayer::play(std::shared_ptr<const std::string> ogg, bool doubled, std::string& error) {
    auto stream = std::make_unique<Stream>();
    if (!stream->start(std::move(ogg), error)) return false;
    std::lock_guard<std::mutex> hold(lock_);
    stream_ = std::move(stream);
    doubled_ = doubled;
    // Drops what the doubler holds from the previous recording, so it does not run into the new
    // one.
    doubler_.reset();
    return true;
}

void RecordingPlayer::stop() {
    // Declared before the lock guard and so destroyed after it: the decoder is torn down with the
    // lock already released.
    std::unique_ptr<Stream> old;
    std::lock_guard<std::mutex> hold(lock_);
    old.swap(stream_);
}

bool RecordingPlayer::playing() {
    std::lock_guard<std::mutex> hold(lock_);
    return stream_ != nullptr;
}

void RecordingPlayer::decode(int16_t* out, int frames) {
    auto* bytes = reinterpret_cast<char*>(out);
    // Bytes still to fill: 512 stereo frames make 512 * 2 * 2 = 2048.
    int want = frames * 2 * int(sizeof(int16_t));
    while (want > 0 && stream_) {
        int section = 0;
        // ov_read usually returns less than asked for, at most one packet's worth, hence the loop.
        long got = ov_read(&stream_->file, bytes, want, 0, 2, 1, &section);  // 16-bit little-endian, signed
        if (got == OV_HOLE) continue;                                        // a gap in the stream: go on after it
        if (got <= 0) {
            stream_.reset();  // played through (or broken): silence from here
            break;
        }
        bytes += got;
        want -= int(got);
    }
    // Whatever the recording could not fill becomes silence, so the caller gets a complete buffer
    // even when the piece ends inside it.
    if (want > 0) std::memset(bytes, 0, size_t(want));
}

void RecordingPlayer::render(int16_t* out, int frames) {
    std::lock_guard<std::mutex> hold(lock_);
    if (!stream_) {
        std::memset(out, 0, size_t(frames) * 2 * sizeof(int16_t));
        doubler_.reset();
        return;
    }
    // Without doubling the recording is already at the device's rate and goes straight into the
    // caller's buffer.
    if (!doubled_) return decode(out, frames);
    int count = 0;
    // The doubler says how many frames at the recording's rate it needs for this request and where
    // to put them; emit() must follow the decoding, as it makes the output from that buffer.
    int16_t* own = doubler_.source_frames(frames, count);
    decode(own, count);
    doubler_.emit(out, frames);
}

}  // namespace platform
