#pragma once
// One reset for the whole game: every module registers the function that puts its globals
// back to their start values, and Reset_All runs them all (each test starts clean).
#include <functional>

void Register_Reset(void (*reset)());
void Reset_All();

struct ResetRegistrar {
    explicit ResetRegistrar(void (*reset)()) { Register_Reset(reset); }
};

#define VELDRAN_RESET_CAT2(a, b) a##b
#define VELDRAN_RESET_CAT(a, b) VELDRAN_RESET_CAT2(a, b)
// Put once in a module's .cpp, at namespace scope: VELDRAN_RESET(My_Module_Reset);
#define VELDRAN_RESET(fn) static ResetRegistrar VELDRAN_RESET_CAT(veldran_reset_, __LINE__)(fn)
