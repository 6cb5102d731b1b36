// The event picture change: the picture area fades to black, the new picture is loaded
// into buffer 30 and fades in, 31 steps of 20 ms in all.
#include "gfx/pictures.h"
#include "script/script.h"
#include "core/window.h"
#include "core/wait.h"

namespace {

constexpr int kEventBuffer = 30;               // colours in CG[30], mask in CG[31]
constexpr int kAreaX = 0, kAreaY = 15;         // where the picture shows on Message
constexpr int kAreaWidth = 360, kAreaHeight = 185;

// The picture as it is, then every colour component ANDed with c.
void fade_step(int c) {
    platform::Surface& window = Message->Image;
    platform::Bit_Blt(window, kAreaX, kAreaY, kAreaWidth, kAreaHeight, CG[kEventBuffer]->Image, 0, 0);
    window.fill_box(0, 0, Message->Width, Message->Height, platform::Rgb(c, c, c), platform::Rop::And);
    Wait(20);
}

}  // namespace

void Show_CG(int number) {
    Create_Picture_Buffers();
    for (int i = 1; i <= 15; ++i) fade_step(255 - 17 * i);
    int16_t size = 360, code = 2;
    Load_Picture(size, kEventBuffer, std::to_string(1000 + number), code, 1);
    for (int i = 15; i >= 0; --i) fade_step(255 - 17 * i);
}
