#pragma once
// The script store, the message window and the scene interpreter.

void Script_Store_Init();     // take both data texts from the layout and empty the boxes
void Load_Record(int number);
void Open_Message();
void Play_Scene();
void Message_Advance();       // a key or click on the message window
void Choice_Clicked(int choice);  // 1 or 2
