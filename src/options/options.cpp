// NOT BUILT YET: the options panel lands with its own issue.
#include "options/options.h"

void Options_Build_Controls() {}
void Options_Open() {}
void Options_Close() {}
