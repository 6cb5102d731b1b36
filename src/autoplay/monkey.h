#pragma once
// The monkey: a headless player that sends random keys, clicks and message-box answers from
// the title on for a number of virtual hours, and checks after every battle that the shared
// state is sound and that the game keeps taking input.
#include <cstdint>
#include <string>

struct MonkeyOptions {
    uint64_t seed = 0;
    double hours = 4;  // virtual hours to play
};

// Plays in a scratch copy of the program folder; returns 0 after the hours have passed, 1 on
// a broken invariant or a hang (a line on stdout says which), 2 when it cannot start.
int Run_Monkey(const MonkeyOptions& options);

// The monkey's checks, on the game as it is now.
std::string After_Battle_Fault();  // the first broken rule after a battle, "" when all hold
bool Input_Taken();                // something on the screen waits for the player and would act on input
bool In_Long_Scene();              // the start-up, the title's wipe, the menu closing or the ending runs
