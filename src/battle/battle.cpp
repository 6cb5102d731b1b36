// NOT BUILT YET: battles land with their own issue.
#include "battle/battle.h"

void Enter_Battle(const std::string&) {}
void Battle_Tick() {}
void Command9_Click(int) {}
