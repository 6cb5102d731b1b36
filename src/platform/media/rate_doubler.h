#pragma once
// Music made at half the device's rate (the synthesiser's own, and its recordings'), doubled
// for the device: each frame becomes two, the midpoint from the frame before, then itself.
// A frame whose second half did not fit into one call is sent first by the next.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class RateDoubler {
public:
    // Where the source puts the frames (16-bit stereo) that `frames` doubled ones need, and
    // how many that is.
    int16_t* source_frames(int frames, int& count) {
        count = (frames + (holding_ ? 0 : 1)) / 2;
        block_.resize(size_t(count) * 2);
        return block_.data();
    }
    // The `frames` doubled frames made of what the source put there.
    void emit(int16_t* out, int frames) {
        const int16_t* next = block_.data();
        for (int i = 0; i < frames; ++i, out += 2) {
            if (holding_) {
                out[0] = last_[0] = held_[0];
                out[1] = last_[1] = held_[1];
                holding_ = false;
            } else {
                held_[0] = next[0];
                held_[1] = next[1];
                next += 2;
                out[0] = int16_t((last_[0] + held_[0]) / 2);
                out[1] = int16_t((last_[1] + held_[1]) / 2);
                holding_ = true;
            }
        }
    }
    void reset() { holding_ = false; }  // silence came between: no half frame is owed

private:
    std::vector<int16_t> block_;  // the source's frames of this call
    int16_t last_[2] = {0, 0};    // the previous source frame
    int16_t held_[2] = {0, 0};    // a source frame still to be sent on its own
    bool holding_ = false;
};

}  // namespace platform
