// The encounter transitions from the map view to the battle background: an alternating
// flash, then a closing square, crossing bars or blinds, and the background fading in.
#include "effects/effects.h"
#include "platform/resources.h"
#include "core/window.h"
#include "core/progress_record.h"
#include "core/wait.h"
#include "sound/sound.h"
#include "dungeon/dungeon.h"

using platform::Rgb;

namespace {

void redraw_map() {
    Form1->Cls();
    Draw_View();
}

// Flash colour and map view in turn: count_limit + 1 frames, 75 ms apart.
void alternating_flash(platform::Colour colour, int count_limit) {
    int v = 0, n = 0;
    for (;;) {
        if (v == 0) Fill_Window(colour);
        else redraw_map();
        v = 1 - v;
        ++n;
        if (n > count_limit) return;
        Wait(75);
    }
}

// Horizontal blinds of pitch p thickening from 0 to p pixels, in one grey.
void blinds(int p, int grey) {
    int W = Window_Width(), H = Window_Height();
    for (int j = 0; j <= p; ++j) {
        for (int y = 0; y <= p * (H / p + 1); y += p) Fill_Rect(0, y, W, y + j, Rgb(grey, grey, grey));
        Wait(50);
    }
}

}  // namespace

void Transition_Normal() {
    Play_Se(12);
    alternating_flash(Rgb(255, 255, 255), 5);
    int cx = Window_Width() / 2, cy = Window_Height() / 2;
    for (int r = 0; r <= 250; r += 10) {
        Fill_Rect(cx - r, cy - r, cx + r, cy + r, 0x000000);
        if (r < 250) Wait(50);
    }
    Fie_Status->Hide();
    Fade_In_Background();
}

void Transition_Boss() {
    Play_Se(1);
    alternating_flash(Rgb(255, 100, 100), 11);
    Play_Se(1);
    int W = Window_Width(), H = Window_Height();
    constexpr int h = 10;
    for (int t = 0; t <= 25; ++t) {
        for (int y = 0; y <= h * (H / h + 1); y += h) {
            if (y % (2 * h) == 0) Fill_Rect(0, y, W * t / 25, y + h, Rgb(50, 50, 50));
            else Fill_Rect(W * (25 - t) / 25, y, W, y + h, Rgb(50, 50, 50));
        }
        Wait(25);
    }
    Play_Se(1);
    Fie_Status->Hide();
    Fade_In_Background();
}

void Transition_Last_Boss() {
    Play_Se(1);
    alternating_flash(Rgb(255, 100, 100), 11);
    for (int k = 3; k >= 0; --k) blinds(3, 255 * k / 3);
    Fie_Status->Hide();
    for (int k = 0; k <= 3; ++k) blinds(2, 255 * k / 3);
    Fie_Status->Show();
}

void Fade_In_Background() {
    platform::Surface background;
    if (platform::Resource_Bitmap(kBattleBackgroundBase + GameProgress.Floor, background))
        Form1->Set_Picture(background);
    // Each step shows the background ANDed with grey v: it brightens from black in six steps.
    for (int v = 0; v <= 250; v += 50) {
        Form1->Cls();
        Fill_Rect(0, 0, Window_Width(), Window_Height(), Rgb(v, v, v), platform::Rop::And);
        if (v < 250) Wait(75);
    }
    Form1->Cls();  // back to plain drawing: the background at full brightness
    Fie_Status->Show();
}
