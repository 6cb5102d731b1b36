// NOT BUILT YET: save and load land with their own issue.
#include "persist/save_load.h"

void Save_Game() {}
void Load_Game() {}
