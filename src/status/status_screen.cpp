// NOT BUILT YET: the status screen lands with its own issue.
#include "status/status_screen.h"

void Status_Open() {}
void Status_Close() {}
