#pragma once
// The record encoding shared by every binary file of the game: fields one after another in
// declaration order, no header and no padding.  Long is 4 bytes little-endian, Integer 2,
// Byte 1; a String is a 2-byte little-endian byte count followed by that many code page 932
// bytes (no terminator).  Nested records and fixed arrays are written in place, lowest
// index first.  Text is UTF-8 in memory and converted on the way in and out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

// Appends encoded fields to a byte string.
class RecordWriter {
public:
    void Long(int32_t v);
    void Integer(int16_t v);
    void Byte(uint8_t v);
    // A text whose code page 932 form exceeds 65535 bytes cannot be stored: it is written
    // cut to that length and Ok() turns false.
    void String(const std::string& utf8);

    bool Ok() const { return ok_; }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
    bool ok_ = true;
};

// Reads encoded fields from bytes.  A field that runs past the end (a short number, or a
// String whose count reaches beyond the last byte) is a read error: the target keeps its
// value, Failed() turns true and every later read fails too.
class RecordReader {
public:
    explicit RecordReader(std::string bytes, size_t offset = 0) : bytes_(std::move(bytes)), pos_(offset) {}

    bool Long(int32_t& v);
    bool Integer(int16_t& v);
    bool Byte(uint8_t& v);
    bool String(std::string& utf8);

    // Raw mode: String fields keep their code page 932 bytes (a scan that converts only the
    // record it stops at saves the conversion of every record before it).
    void Set_Raw_Text(bool raw) { raw_ = raw; }

    bool At_End() const { return pos_ >= bytes_.size(); }
    bool Failed() const { return failed_; }
    size_t Position() const { return pos_; }

private:
    bool take(size_t n, const char*& at);
    std::string bytes_;  // its own copy: a reader may outlive the text it was made from
    size_t pos_;
    bool failed_ = false;
    bool raw_ = false;
};
