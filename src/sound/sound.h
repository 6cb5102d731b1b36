#pragma once
// Background music by media-control commands and sound effects from resources.
#include <cstdint>

extern int32_t BgmNo;  // the music piece playing (or to play) now

void Init_Sound();                       // prepare the sound effects
void Bgm_Command(int number, int mode);  // 0 open, 1 switch, 2 stop, 3 keep alive, 4 restart, 10 close
void Play_Se(int number);                // sound effect 0..13
