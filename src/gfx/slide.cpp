/*
 * Moves panels by handing step numbers to a caller's function, with opening and closing wrapped
 * around the two slides so that Busy spans every step.
 */
#include "gfx/slide.h"

#include "core/input_state.h"
#include "core/progress_record.h"
#include "core/text_util.h"
#include "core/wait.h"

namespace {
constexpr int kPauseMs = 25;  // between two positions of a slide
}

void Slide_In(const std::function<void(int)>& place) {
    // Round_Even(0.5) is 0, which ends the loop after the step at 1.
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

void Open_Panel(Control& panel, const std::function<void()>& draw, const std::function<void(int)>& place,
                int32_t lock) {
    Busy = 1;
    draw();
    GameProgress.InputLock = lock;
    panel.Move(Form_Inner_Width(), 0);
    panel.Show();
    Slide_In(place);
    panel.Set_Focus();
    Busy = 0;
}

void Close_Panel(Control& panel, const std::function<void(int)>& place) {
    Busy = 1;
    Slide_Out(place);
    GameProgress.InputLock = 0;
    // The slide ends at 8 fifteenths, so it is this call that takes the panel off the screen.
    panel.Hide();
    panel.Move(0, 0);
    panel.Cls();
    Busy = 0;
}
