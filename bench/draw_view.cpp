// Frames per second of the map's scroll frame (Draw_View_Shifted: 81 cells and the
// heroine) drawn headless onto the window surface, with the game's own tiles and floor 1.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dungeon/dungeon.h"
#include "gfx/pictures.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/text.h"
#include "script/script.h"
#include "shell/form1.h"
#include "core/progress_record.h"
#include "shell/modules.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    const char* dir = argc > 1 ? argv[1] : "build";
    int frames = argc > 2 ? std::atoi(argv[2]) : 20000;
    platform::Set_Program_Folder(dir);
    std::string error;
    if (!platform::Init_Fonts(error)) {
        std::fprintf(stderr, "draw_view: %s\n", error.c_str());
        return 1;
    }
    platform::Set_Host(platform::Make_Headless_Host());
    Reset_All();
    Build_Form1();
    New_Game_Setting();  // pictures, floor 1 and the heroine at (7, 3)
    GameProgressRecord& g = GameProgress;
    GameProgress.PosX = 20;  // a corridor with floor, walls and the view's edges
    auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < frames; ++k) {
        g.ViewX = -10 + (k % 5) * 8;  // the offsets of a medium-speed scroll
        Draw_View_Shifted(-10, -10);
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    g.ViewX = -10;
    std::printf("Draw_View_Shifted: %d frames in %.3f s: %.0f frames per second, %.1f us per frame\n", frames,
                seconds, frames / seconds, seconds / frames * 1e6);
    return 0;
}
