#pragma once
// The libraries below SDL (ALSA, the Wayland client) print to stderr themselves while SDL
// probes its drivers: lines a player cannot act on, before the one line the game prints.
// While a QuietStderr lives, stderr goes into a scratch file; finish() puts it back and
// returns what was caught.
#include <cstdio>
#include <string>

namespace platform {

class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr() { finish(); }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

    std::string finish();

private:
    std::FILE* file_ = nullptr;
    int saved_ = -1;  // the real stderr, while it is away
};

}  // namespace platform
