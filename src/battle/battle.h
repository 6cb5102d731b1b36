#pragma once
// The battle: its timer tick and its menu buttons.

void Battle_Tick();            // one Timer1 tick
void Command9_Click(int index);
