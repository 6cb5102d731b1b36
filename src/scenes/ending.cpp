// NOT BUILT YET: the ending lands with its own issue.
#include "scenes/ending.h"

#include "shell/reset.h"

int32_t EndingState = 0;

void Ending_Start() {}
void Ending_Step() {}
bool Ending_Running() { return EndingState != 0; }

static void Reset_Ending() { EndingState = 0; }
VELDRAN_RESET(Reset_Ending);
