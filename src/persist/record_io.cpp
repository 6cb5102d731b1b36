/*
 * Turns numbers and texts into bytes and back. The writer's calls append to one string; the
 * reader's all go through take, which checks the length and moves the position, so fields must be
 * read in the order they were written.
 */
#include "persist/record_io.h"

#include "platform/cp932.h"

namespace {

void put_le(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xFF);
}

uint32_t get_le(const char* at, int bytes) {
    uint32_t v = 0;
    // The unsigned char cast keeps a byte of 0x80 or more from being sign-extended over the higher
    // bytes.
    for (int i = 0; i < bytes; ++i) v |= uint32_t(static_cast<unsigned char>(at[i])) << (8 * i);
    return v;
}

}  // namespace

void RecordWriter::Long(int32_t v) { put_le(bytes_, uint32_t(v), 4); }
void RecordWriter::Integer(int16_t v) { put_le(bytes_, uint16_t(v), 2); }
void RecordWriter::Byte(uint8_t v) { bytes_ += char(v); }

void RecordWriter::String(const std::string& utf8) {
    std::string sjis = platform::To_Sjis(utf8);
    if (sjis.size() > 0xFFFF) {
        sjis.resize(0xFFFF);
        ok_ = false;
    }
    put_le(bytes_, uint32_t(sjis.size()), 2);
    bytes_ += sjis;
}

bool RecordReader::take(size_t n, const char*& at) {
    // Compares n with the bytes left instead of adding it to pos_, which could overflow. The test
    // of pos_ comes first because a start offset beyond the end would make the subtraction wrap.
    if (failed_ || pos_ > bytes_.size() || bytes_.size() - pos_ < n) {
        failed_ = true;
        return false;
    }
    at = bytes_.data() + pos_;
    pos_ += n;
    return true;
}

bool RecordReader::Long(int32_t& v) {
    const char* at;
    if (!take(4, at)) return false;
    v = int32_t(get_le(at, 4));
    return true;
}

bool RecordReader::Integer(int16_t& v) {
    const char* at;
    if (!take(2, at)) return false;
    v = int16_t(uint16_t(get_le(at, 2)));
    return true;
}

bool RecordReader::Byte(uint8_t& v) {
    const char* at;
    if (!take(1, at)) return false;
    v = static_cast<unsigned char>(*at);
    return true;
}

bool RecordReader::String(std::string& utf8) {
    const char* at;
    if (!take(2, at)) return false;
    size_t n = get_le(at, 2);
    // The target is assigned only after both takes succeed.
    if (!take(n, at)) return false;
    utf8.assign(at, n);
    if (!raw_) utf8 = platform::From_Sjis(utf8);
    return true;
}
