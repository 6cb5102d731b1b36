// NOT BUILT YET: the music and sound-effect module lands with its own issue; until then
// these procedures only remember the piece.
#include "sound/sound.h"

#include "shell/reset.h"

int32_t BgmNo = 0;

void Init_Sound() {}
void Bgm_Command(int number, int) { BgmNo = number; }
void Play_Se(int) {}

static void Reset_Sound() { BgmNo = 0; }
VELDRAN_RESET(Reset_Sound);
