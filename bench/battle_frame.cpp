// Battle frame times: Render_Effects (the scene redraw plus every live effect object) with
// a few dozen objects and with a full table of 2101, on the headless surface; and the
// power gauge's pass interval (15 ms passes), on the virtual clock or in the real window.
//
// usage: battle_frame BUILD_DIR [--window]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "effects/effect_table.h"
#include "effects/effects.h"
#include "gfx/pictures.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/forms/events.h"
#include "platform/files.h"
#include "platform/resources.h"
#include "platform/text.h"
#include "shell/form1.h"
#include "core/program_state.h"
#include "core/status_record.h"
#include "core/random.h"
#include "shell/modules.h"
#include "shell/startup.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Stats { double median, p95, worst, spread; };

Stats stats_of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    double mean = 0, var = 0;
    for (double x : v) mean += x;
    mean /= double(v.size());
    for (double x : v) var += (x - mean) * (x - mean);
    return {v[v.size() / 2], v[v.size() * 95 / 100], v.back(), std::sqrt(var / double(v.size()))};
}

int live_objects() {
    int n = 0;
    for (const auto& e : Effect) n += e.Kind != 0;
    return n;
}

// A busy moment of a battle: damage digits, two HP bars, a burst and a skill animation.
void spawn_battle_moment() {
    Sprite_Clear();
    Spawn_Digits(0, 160, 70, "123");
    Spawn_Digits(0, 100, 70, "45");
    Spawn_Gauge(0, -20, 10, "80/100/20");
    Spawn_Gauge(0, -20, 40, "40/90/30");
    Spawn_Burst(0, 140, 35, "");
    Spawn_Skill_Effect(0, 10, 35, " 2");
}

void bench_few_objects() {
    std::vector<double> frames;
    int most = 0;
    for (int round = 0; round < 400; ++round) {
        spawn_battle_moment();
        Render_Effects();  // the carriers and bars spawn their children
        for (int f = 0; f < 8; ++f) {
            most = std::max(most, live_objects());
            auto start = Clock::now();
            Render_Effects();
            frames.push_back(ms_since(start));
        }
    }
    Stats s = stats_of(frames);
    std::printf("battle frame, up to %d live objects: median %.3f ms, 95%% %.3f ms, worst %.3f ms (%zu frames)\n",
                most, s.median, s.p95, s.worst, frames.size());
}

void bench_full_table() {
    std::vector<double> frames;
    for (int round = 0; round < 40; ++round) {
        Sprite_Clear();
        for (int i = 0; i < kEffectSlots; ++i) {  // every slot a bouncing digit, drawn
            int slot = Spawn_Digits(0, (i * 7) % 330, 60 + (i * 13) % 120, "");
            Effect[size_t(slot)].Kind = 256;
            Effect[size_t(slot)].Frame = i % 10;
        }
        auto start = Clock::now();
        Render_Effects();
        frames.push_back(ms_since(start));
    }
    Stats s = stats_of(frames);
    std::printf("battle frame, full table of %d objects: median %.3f ms, worst %.3f ms (%zu frames)\n", kEffectSlots,
                s.median, s.worst, frames.size());
    Sprite_Clear();
}

// Times the enemy's gauge passes (15 ms waits) by watching GaugePower from a 1 ms timer.
void bench_gauge(bool window) {
    std::vector<double> stamps;
    int last = -1;
    platform::Timer watch("GaugeWatch");
    watch.Set_Interval(1);
    watch.handler = [&] {
        if (GaugePower != last) {
            last = GaugePower;
            stamps.push_back(window ? std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count()
                                    : double(platform::Tick()));
        }
    };
    watch.Set_Enabled(true);
    Chara[1].GaugeBase = 5;
    Chara[1].GaugeMod = 0;
    Chara[1].GaugeTurns = 0;
    for (int run = 0; run < 5; ++run) {
        EnemyGaugeTicks = 140;
        last = -1;
        Run_Gauge(1);
    }
    watch.Set_Enabled(false);
    std::vector<double> gaps;
    for (size_t i = 1; i < stamps.size(); ++i)
        if (stamps[i] - stamps[i - 1] < 200) gaps.push_back(stamps[i] - stamps[i - 1]);
    if (gaps.empty()) {
        std::printf("gauge passes: none seen\n");
        return;
    }
    Stats s = stats_of(gaps);
    std::printf("gauge pass interval (%s): median %.2f ms, spread (sd) %.2f ms, 95%% %.2f ms, worst %.2f ms (%zu passes)\n",
                window ? "real window" : "virtual clock", s.median, s.spread, s.p95, s.worst, gaps.size());
}

}  // namespace

int main(int argc, char** argv) {
    const char* dir = argc > 1 ? argv[1] : "build";
    bool window = argc > 2 && std::strcmp(argv[2], "--window") == 0;
    platform::Set_Program_Folder(dir);
    std::string error;
    if (!platform::Init_Fonts(error)) {
        std::fprintf(stderr, "battle_frame: %s\n", error.c_str());
        return 1;
    }
    platform::Set_Host(window ? platform::Make_Sdl_Host(1, "VELDRAN battle bench") : platform::Make_Headless_Host());
    Reset_All();
    Build_Form1();
    New_Game_Setting();
    CrLf = "\r\n";
    Randomize(1);
    // The battle screen of floor 1 with the enemy 001's sprite.
    platform::Surface background;
    if (platform::Resource_Bitmap(800, background)) Form1->Set_Picture(background);
    int16_t size = 128, code = 2;
    Load_Picture(size, 40, "900", code, 1);
    Chara[1].HP = Chara[1].MaxHP = 20;
    waku->Show();
    mess->Show();
    if (!window) {
        bench_few_objects();
        bench_full_table();
    }
    bench_gauge(window);
    return 0;
}
