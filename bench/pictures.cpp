// How long the new game takes to prepare its twelve pictures (Load_All_Pictures: the buffers,
// the PNG pictures decoded and enlarged, the mirrored frames and the masks), headless, and a
// digest of every picture buffer afterwards: two builds that give the same digest prepared
// the same pixels.
//
//   bench_pictures [PROGRAM_DIR] [RUNS]      (defaults: the program's folder, 50)
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/window.h"
#include "gfx/pictures.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/text.h"
#include "shell/form1.h"
#include "shell/modules.h"

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : platform::Executable_Folder();
    int runs = argc > 2 ? std::atoi(argv[2]) : 50;
    platform::Set_Program_Folder(dir);
    std::string error;
    if (!platform::Init_Fonts(error)) {
        std::fprintf(stderr, "pictures: %s\n", error.c_str());
        return 1;
    }
    platform::Set_Host(platform::Make_Headless_Host());
    double best = 1e9, total = 0;
    for (int i = 0; i < runs; ++i) {
        Reset_All();
        Build_Form1();  // fresh buffers each time, as at the start of the game
        auto start = std::chrono::steady_clock::now();
        Load_All_Pictures();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        best = std::min(best, ms);
        total += ms;
    }
    uint64_t digest = 0xcbf29ce484222325ull;  // FNV-1a over every buffer's size and pixels
    auto mix = [&](uint64_t v) {
        for (int b = 0; b < 8; ++b) {
            digest ^= (v >> (8 * b)) & 0xFF;
            digest *= 0x100000001b3ull;
        }
    };
    for (const platform::Control* c : CG) {
        if (!c) continue;
        const platform::Surface& s = c->Image;
        mix(uint64_t(s.width()) << 32 | uint32_t(s.height()));
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) mix(s.get(x, y));
    }
    std::printf("Load_All_Pictures: best %.2f ms, mean %.2f ms over %d runs; pictures digest %016llx\n", best,
                total / runs, runs, static_cast<unsigned long long>(digest));
    return 0;
}
