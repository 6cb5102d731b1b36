#pragma once
// The heroine's status screen on the panel Status: it slides in from the right with her
// numbers and the skills she can use now, and any key slides it out again.
#include <cstdint>
#include <string>

void Status_Open(int32_t who = 0);  // builds the texts for Chara[who], slides the panel in
void Status_Close();                // slides the panel out to the right
void Status_Text(int32_t who);      // the two captions of the panel for Chara[who]

// The number fields of the status lines, from the signed number text of v.
std::string Status_Width3(int64_t v);       // "  9", "123" for 1234
std::string Status_Width4Sign(int64_t v);   // "   0", "  -3"
std::string Status_Width8(int64_t v);       // "      10", "23456789" for 123456789

void Register_Status_Screen_Names();
