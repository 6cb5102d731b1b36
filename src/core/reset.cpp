#include "shell/reset.h"

#include <vector>

namespace {
std::vector<void (*)()>& resets() {
    static std::vector<void (*)()> all;  // every module's reset, in registration order
    return all;
}
}  // namespace

void Register_Reset(void (*reset)()) { resets().push_back(reset); }

void Reset_All() {
    for (auto* reset : resets()) reset();
}
