#pragma once
// The item shop on the panel Status.

void Shop_Open();
void Shop_Key(int key);
bool Shop_Waiting_For_Key();
void Shop_Set_Answer(int answer);  // the buttons: 1 "やめとく", 2 "買う"  // the shop is open and waiting for the player's key
