#pragma once
// The one save slot savedata.svd.

void Save_Game();
void Load_Game();
