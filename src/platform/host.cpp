#include "platform/backend.h"
#include "platform/clock.h"

namespace platform {

namespace {
std::unique_ptr<Backend> g_host;  // the one host of this run
}

Backend& Host() {
    if (!g_host) g_host = Make_Headless_Host();  // tests run without choosing a host
    return *g_host;
}

bool Has_Host() { return bool(g_host); }

void Set_Host(std::unique_ptr<Backend> host) { g_host = std::move(host); }

HeadlessHost* Headless() { return dynamic_cast<HeadlessHost*>(&Host()); }

uint32_t Tick() { return Host().now(); }

}  // namespace platform
