#pragma once
// Background music by media-control commands (one device per piece, kept looping by
// Timer2) and sound effects from the WAVE resources.
#include <array>
#include <cstdint>
#include <string>

extern int32_t BgmNo;                       // the current piece: the one the loop timer keeps playing
extern std::array<std::string, 10> BgmFile; // the music file of each piece 0..9, set by Init_Sound
extern std::string SeBuffer;                // the WAVE image of the effect that played last
extern int32_t SeCount;                     // effects handed to the player this run
extern int32_t LastSe;                      // the number of the effect that played last; -1 none

void Init_Sound();                       // build the music file table
// The music pieces, bgm0.mid .. bgm9.mid.
constexpr int kMusicLastBattle = 0;  // the last boss
constexpr int kMusicGuardian = 1;    // a floor guardian
constexpr int kMusicTitle = 2;
constexpr int kMusicVictory = 3;
constexpr int kMusicDefeat = 4;
constexpr int kMusicCastle = 5;  // walking the floors
constexpr int kMusicBattle = 6;  // a random encounter
constexpr int kMusicScene = 7;
constexpr int kMusicChallenge = 8;  // the seventh floor's challenge battle
constexpr int kMusicEnding = 9;
constexpr int kMusicPieces = 10;
// Bgm_Command's modes.
constexpr int kBgmOpenAll = 0;       // open every piece's device
constexpr int kBgmPlay = 1;          // play the piece if it is stopped; it becomes BgmNo
constexpr int kBgmStopAll = 2;       // stop every piece
constexpr int kBgmKeepLooping = 3;   // restart the piece from its start when it has stopped
constexpr int kBgmSwitch = 4;        // stop all, then play the piece
constexpr int kBgmCloseAll = 10;     // close every device
void Bgm_Command(int number, int mode);
void Play_Se(int number);                // sound effect 0..13 (resource 101 + number)

void Reset_Sound();
void Register_Sound_Names();  // sound_runner.cpp
