// NOT BUILT YET: the map lands with its own issue.
#include "dungeon/dungeon.h"

void Load_Floor() {}
void Walk() {}
void After_Step() {}
void Show_AutoMap() {}
