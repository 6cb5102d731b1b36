#pragma once
// Shared pieces of the harnesses: the input as a byte string, and a check that stops the
// run (libFuzzer records the input) when a parser's promise does not hold.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

inline std::string Bytes(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// Reads small numbers off the front of an input, little-endian (missing bytes read as 0),
// so that seed inputs are easy to write by hand; Rest() is what follows them.
class Front {
public:
    Front(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint64_t Take(int bytes) {
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i, ++pos_)
            if (pos_ < size_) v |= uint64_t(data_[pos_]) << (8 * i);
        return v;
    }
    std::string Rest() const { return pos_ < size_ ? Bytes(data_ + pos_, size_ - pos_) : std::string(); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// A broken promise is a finding like a crash.
inline void Expect(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: promise broken: %s\n", what);
    std::abort();
}

}  // namespace fuzz
