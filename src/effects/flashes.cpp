// Full-window colour flashes and the shake of the battle frame.  The window picture is
// always kept (double-buffered), so "persistent drawing off" needs no switch here: every
// routine ends with the redrawn scene.
#include "effects/effects.h"
#include "core/window.h"
#include "core/random.h"
#include "core/text_util.h"
#include "core/wait.h"

namespace {

void jolt_frame(int left, int top) {
    int dx = int(Round_Even(Rnd() * 40 - 20));
    int dy = int(Round_Even(Rnd() * 40 - 20));
    waku->Move(left + dx, top + dy);
}

}  // namespace

platform::Colour Flash_Colour_Value(int32_t code) {
    switch (code) {
    case 0: return platform::Rgb(255, 0, 0);
    case 1: return platform::Rgb(0, 255, 0);
    case 2: return platform::Rgb(0, 0, 255);
    case 3: return platform::Rgb(255, 255, 255);
    case 4: return platform::Rgb(0, 0, 0);
    default: return platform::Colour(code);
    }
}

void Flash_Blue() {
    Redraw_Battle();
    for (int i = 0; i < 6; ++i) {
        Fill_Window(platform::Rgb(0, 0, 255));
        Wait(50);
        Redraw_Battle();
        Wait(50);
    }
    Redraw_Battle();
}

void Shake_Frame() {
    Redraw_Battle();
    int left = waku->Left, top = waku->Top;
    for (int i = 0; i < 11; ++i) {
        jolt_frame(left, top);
        Wait(25);
    }
    waku->Move(left, top);
    Redraw_Battle();
}

void Flash_Color(int target, int32_t& code) {
    code = int32_t(Flash_Colour_Value(code));
    platform::Colour colour = platform::Colour(code);
    Redraw_Battle();
    int left = waku->Left, top = waku->Top;
    for (int count = 1; count <= 11; ++count) {
        if (target == 0) jolt_frame(left, top);
        Wait(50);
        if (count % 2 == 0) Fill_Window(colour);
        else Redraw_Battle();
    }
    waku->Move(left, top);
    Redraw_Battle();
}
