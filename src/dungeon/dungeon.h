#pragma once
// Floors, walking, stairs, warps, the map view and the auto-map.

void Load_Floor();     // put bitmap 499 + Floor into Map_Map
void Walk();           // the walking loop, while ButtonOn stays set
void After_Step();     // redraw and regeneration, or the random battle
void Show_AutoMap();
