/*
 * Turns a RIFF WAVE image in memory into interleaved 16-bit samples. Decode_Wave has Parse_Wave
 * walk the chunks and check channels and rate, then picks a decoder by format tag: PCM is widened
 * or copied, MPEG Layer-3 goes through libmpg123. The parsed data is a view into the image, so the
 * image must outlive it. A failure returns false with a reason in error, and out may then be
 * partly filled.
 */
#include "platform/media/wave.h"

#include <mpg123.h>

#include <cstring>
#include <memory>

namespace platform {

namespace {

// Reads n bytes from at, least significant first: 44 AC (hex) gives 0xAC44, which is 44100.
// Nothing is bounds-checked, so the caller must know that at + n lies within s.
uint32_t le(std::string_view s, size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
    return v;
}

bool decode_pcm(const WaveFormat& f, Pcm16& out, std::string& error) {
    if (f.bits != 8 && f.bits != 16) {
        error = std::to_string(f.bits) + "-bit PCM is not supported (only 8 and 16)";
        return false;
    }
    size_t n = f.bits == 8 ? f.data.size() : f.data.size() / 2;
    // An unfinished last frame is dropped: 11 bytes of 16-bit stereo make 5 samples, cut to 4.
    // Parse_Wave has made sure that channels is 1 or 2, so the remainder never divides by zero.
    n -= n % f.channels;
    out.samples.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // Byte 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
        if (f.bits == 8)  // 8-bit WAVE samples are unsigned, centred on 128
            out.samples[i] = int16_t((int(static_cast<unsigned char>(f.data[i])) - 128) << 8);
        else
            out.samples[i] = int16_t(le(f.data, i * 2, 2));
    }
    return true;
}

struct Mpg123Deleter {
    void operator()(mpg123_handle* h) const { mpg123_close(h); mpg123_delete(h); }
};

bool decode_layer3(const WaveFormat& f, Pcm16& out, std::string& error) {
    static const bool library_ready = mpg123_init() == MPG123_OK;  // needed by older libmpg123
    int err = MPG123_OK;
    std::unique_ptr<mpg123_handle, Mpg123Deleter> h(library_ready ? mpg123_new(nullptr, &err) : nullptr);
    if (!h) { error = "the MPEG decoder cannot start"; return false; }
    mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Clears the accepted formats, then allows just 16-bit output at the rates the library lists,
    // so that the bytes read below can be copied straight into int16_t samples.
    mpg123_format_none(h.get());
    const long* rates;
    size_t count;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i) mpg123_format(h.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open_feed(h.get()) != MPG123_OK ||
        mpg123_feed(h.get(), reinterpret_cast<const unsigned char*>(f.data.data()), f.data.size()) != MPG123_OK) {
        error = "the MPEG decoder refuses the data";
        return false;
    }
    unsigned char buf[16384];
    // All the data was fed at once, so a request for more means the end here, just as DONE does.
    for (;;) {
        size_t done = 0;
        int r = mpg123_read(h.get(), buf, sizeof buf, &done);
        if (done >= 2) {  // a read that made no samples copies nothing (the buffer may be empty)
            size_t at = out.samples.size();
            out.samples.resize(at + done / 2);
            std::memcpy(out.samples.data() + at, buf, done / 2 * 2);
        }
        // Not an error: the stream announces its format, whose rate and channel count replace
        // those from the fmt chunk, and reading goes on.
        if (r == MPG123_NEW_FORMAT) {
            long rate;
            int channels, encoding;
            mpg123_getformat(h.get(), &rate, &channels, &encoding);
            out.rate = int(rate);
            out.channels = channels;
        } else if (r == MPG123_NEED_MORE || r == MPG123_DONE) {
            break;
        } else if (r != MPG123_OK) {
            error = std::string("the MPEG Layer-3 data is broken (") + mpg123_strerror(h.get()) + ")";
            return false;
        }
    }
    if (out.samples.empty() || out.channels == 0) { error = "the MPEG Layer-3 data holds no frames"; return false; }
    out.samples.resize(out.samples.size() - out.samples.size() % out.channels);
    return true;
}

}  // namespace

bool Parse_Wave(std::string_view image, WaveFormat& out, std::string& error) {
    if (image.size() < 12 || image.substr(0, 4) != "RIFF" || image.substr(8, 4) != "WAVE") {
        error = "not a RIFF WAVE image";
        return false;
    }
    bool have_fmt = false, have_data = false;
    size_t pos = 12;
    while (pos + 8 <= image.size()) {
        std::string_view tag = image.substr(pos, 4);
        uint32_t len = le(image, pos + 4, 4);
        pos += 8;
        // pos is at most image.size() here, so this subtraction cannot wrap, whereas pos + len
        // could where size_t has 32 bits.
        if (len > image.size() - pos) { error = "the " + std::string(tag) + " chunk runs past the end of the image"; return false; }
        if (tag == "fmt ") {
            if (len < 16) { error = "the fmt chunk is too short"; return false; }
            out.tag = int(le(image, pos, 2));
            out.channels = int(le(image, pos + 2, 2));
            out.rate = int(le(image, pos + 4, 4));
            out.bits = int(le(image, pos + 14, 2));
            have_fmt = true;
        } else if (tag == "data") {
            out.data = image.substr(pos, len);
            have_data = true;
        }
        // A length of 5 moves on by 6. If the last chunk lacks its pad byte, pos ends one past the
        // image and the loop stops.
        pos += len + (len & 1);  // chunks are padded to an even size
    }
    if (!have_fmt) { error = "the image has no fmt chunk"; return false; }
    if (!have_data) { error = "the image has no data chunk"; return false; }
    if (out.channels < 1 || out.channels > 2) { error = std::to_string(out.channels) + " channels are not supported"; return false; }
    if (out.rate < 1000 || out.rate > 192000) { error = "the sample rate " + std::to_string(out.rate) + " is not supported"; return false; }
    return true;
}

bool Decode_Wave(std::string_view image, Pcm16& out, std::string& error) {
    WaveFormat f;
    if (!Parse_Wave(image, f, error)) return false;
    // decode_layer3 appends to the samples, so those of an earlier use must go first.
    out = Pcm16{};
    out.rate = f.rate;
    out.channels = f.channels;
    if (f.tag == kWavePcm) return decode_pcm(f, out, error);
    if (f.tag == kWaveMpegLayer3) return decode_layer3(f, out, error);
    error = "format tag " + std::to_string(f.tag) + " is not supported (only PCM and MPEG Layer-3)";
    return false;
}

}  // namespace platform
