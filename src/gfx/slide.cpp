#include "gfx/slide.h"

#include "core/text_util.h"
#include "core/wait.h"

namespace {
constexpr int kPauseMs = 25;  // between two positions of a slide
}

void Slide_In(const std::function<void(int)>& place) {
    for (int b = 15; b > 0; b = int(Round_Even(b / 2.0))) {
        place(b);
        Wait(kPauseMs);
    }
    place(0);
}

void Slide_Out(const std::function<void(int)>& place) {
    for (int k = 1; k <= 8; k *= 2) {
        place(k);
        Wait(kPauseMs);
    }
}
