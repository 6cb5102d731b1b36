#include "platform/backend.h"
#include "platform/clock.h"

namespace platform {

namespace {
std::unique_ptr<Backend> g_host;  // the one host of this run

struct GameClock {
    bool held = false;
    uint32_t held_at = 0;  // host tick when it was held
    uint32_t behind = 0;   // how far the game's clock is behind the host's (all holds so far)
};
GameClock g_clock;
}  // namespace

Backend& Host() {
    if (!g_host) g_host = Make_Headless_Host();  // tests run without choosing a host
    return *g_host;
}

bool Has_Host() { return bool(g_host); }

void Set_Host(std::unique_ptr<Backend> host) {
    g_host = std::move(host);
    g_clock = GameClock();  // a new host's clock: the game's runs with it
}

HeadlessHost* Headless() { return dynamic_cast<HeadlessHost*>(&Host()); }

uint32_t Host_Tick() { return Host().now(); }

uint32_t Tick() { return (g_clock.held ? g_clock.held_at : Host().now()) - g_clock.behind; }

void Hold_Game_Clock(bool held) {
    if (held == g_clock.held) return;
    uint32_t now = Host().now();
    if (held) g_clock.held_at = now;
    else g_clock.behind += now - g_clock.held_at;
    g_clock.held = held;
}

bool Game_Clock_Held() { return g_clock.held; }

uint32_t Host_Tick_Of(uint32_t game_tick) { return game_tick + g_clock.behind; }

}  // namespace platform
