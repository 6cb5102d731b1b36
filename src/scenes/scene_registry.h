#pragma once
// Runner access to the scenes' small counter arrays, such as "TitleScroll(#)".
#include <cstdint>
#include <string>

void Register_Int_Array(const std::string& pattern, int32_t* cells, int count);
