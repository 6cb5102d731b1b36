// NOT BUILT YET: the opening lands with its own issue; until then the opening is over at
// once and a new game starts with its first scene.
#include "scenes/opening.h"

#include "shell/reset.h"

int32_t OpeningState = 0;
int32_t MenuCursor = 0;
int32_t NewGameChosen = 0;

void Opening_Start() { NewGameChosen = 1; }
bool Opening_Step() { return true; }
void Menu_Key(int) {}

static void Reset_Opening() { OpeningState = MenuCursor = NewGameChosen = 0; }
VELDRAN_RESET(Reset_Opening);
