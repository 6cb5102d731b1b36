#pragma once
// The battle: entering and opening it, the timer's phase machine, turns, the power gauge,
// attacks, skills, ailments and the end of a battle.  One long handler (the battle tick)
// plays each turn and pauses through the wait routine while clicks arrive.
#include <array>
#include <cstdint>
#include <string>

void Enter_Battle(const std::string& kind);  // "Nor", "Bos", "LBos" or "Cha"
void Battle_Tick();                          // one Timer1 tick
void Command9_Click(int index);              // the four battle buttons
