#pragma once
// Start-up, the new-game setting and shut-down.

void Game_Setting_Init();
void New_Game_Setting();

void Register_Startup_Names();
