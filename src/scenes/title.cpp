// The title screen: brick walls scrolling left, the masked title picture and a blinking
// prompt; a key wipes it to black from both sides.
#include <algorithm>

#include "gfx/pictures.h"
#include "platform/surface.h"
#include "scenes/opening.h"
#include "core/texts.h"
#include "core/window.h"
#include "core/input_state.h"
#include "core/text_util.h"
#include "core/wait.h"

namespace {

constexpr int kBrickBuffer = 16;            // picture 615: the 140 x 80 corner is one brick tile
constexpr int kBrickW = 140, kBrickH = 80;
constexpr int kTitleBuffer = 14;            // picture 616 (280 x 85), its mask in buffer 15
constexpr int kTitleW = 280, kTitleH = 85;
constexpr int kTitleTop = 70;               // over the seam of the two brick areas
constexpr int kPromptTop = 180;
constexpr int kWipeSteps = 35;              // the wipe closes by 1/35 of the width per step
constexpr int kWipePauseMs = 25;

void advance_counters() {
    if (++TitleScroll[0] > 140) TitleScroll[0] = 1;
    if (++TitleScroll[1] > 280) TitleScroll[1] = 1;
    if (++TitleScroll[2] > 20) TitleScroll[2] = 0;
}

}  // namespace

void Draw_Title_Frame() {
    Status->BackColor = platform::Rgb(30, 30, 30);
    Status->Cls();
    platform::Surface& panel = Status->Image;
    const platform::Surface& brick = CG[kBrickBuffer]->Image;
    const int w = Status->Width, h = Status->Height;
    for (int x = -2 * TitleScroll[0]; x <= w; x += kBrickW)
        platform::Bit_Blt(panel, x, 0, kBrickW, kBrickH, brick, 0, 0);
    // Below the strip the same tile, doubled, scrolls at the same speed in bigger steps.
    for (int x = -2 * TitleScroll[1]; x <= w; x += 2 * kBrickW)
        for (int y = kBrickH; y <= h; y += 150)
            platform::Stretch_Blt(panel, x, y, 2 * kBrickW, 150, brick, 0, 0, kBrickW, kBrickH);
    int title_x = int(Round_Even(w / 2.0 - 150));
    Masked_Blit_Rect(panel, title_x, kTitleTop, kTitleW, kTitleH, kTitleBuffer, 0, 0);
    advance_counters();
    if (TitleScroll[2] < 10) {  // 10 steps shown, 11 hidden
        // The Japanese prompt is placed by its leading blanks, as it always was; another
        // language's is centred.
        const std::string prompt = Tr("何かキーを押してください");
        Status->CurrentX = platform::Is_Japanese() ? 0 : (w - platform::Text_Width(prompt, Status->Font)) / 2;
        Status->CurrentY = kPromptTop;
        Status->Print(platform::Is_Japanese() ? "           " + prompt : prompt);
    }
}

void Title_Wipe() {
    Busy = 1;
    platform::Surface& panel = Status->Image;
    const int w = Status->Width, h = Status->Height, half = (w + 1) / 2;
    for (int step = 1;; ++step) {
        int cover = std::min(half, int(Round_Even(double(w) * step / kWipeSteps)));
        panel.fill_box(0, 0, cover, h, 0x000000);
        panel.fill_box(w - cover, 0, cover, h, 0x000000);
        Wait(kWipePauseMs);
        if (cover >= half) break;
    }
    Status->Move(0, 0);
    Status->Show();  // in case a second key closed the panel before the wipe began
    Status->Set_Focus();
    Busy = 0;
}
