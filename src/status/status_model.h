#pragma once
// The heroine's and the enemies' records: defaults, preparation, growth and skills.

void Hero_Defaults();   // the heroine's starting values into WorkStatus
void Enemy_Defaults();  // the placeholder opponent into WorkStatus
