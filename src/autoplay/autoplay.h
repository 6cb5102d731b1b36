#pragma once
// The autoplayer: a headless player that finishes the game by sending only what a person
// could send (key presses and clicks at virtual times, answers to message boxes) and reading
// only what a person could see (which screen is up, texts and captions, the numbers shown on
// the field status, the cells she has seen).
#include <cstdint>
#include <string>

// What the autoplayer plays with: key presses and clicks (message boxes answered as by a
// click), key presses alone, or a game controller's buttons alone.
enum class AutoplayInput { KeysAndClicks, Keys, Pad };

struct AutoplayOptions {
    uint64_t seed = 0;
    std::string report;  // text report file; a CSV goes beside it (".csv"); a missing folder is made
    AutoplayInput input = AutoplayInput::KeysAndClicks;
};

// Runs the whole game from Form_Load; returns the exit code: 0 at the final screen, 1 when it
// stops before it (or the report cannot be written at the end), 2 when the report's files
// cannot be written (said before any play).
int Run_Autoplay(const AutoplayOptions& options);
