// NOT BUILT YET: scenes land with their own issue.
#include "script/script.h"

void Script_Store_Init() {}
void Load_Record(int) {}
void Open_Message() {}
void Play_Scene() {}
void Message_Advance() {}
void Choice_Clicked(int) {}
