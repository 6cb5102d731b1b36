#pragma once
// Text and number helpers shared by every module.  Text is UTF-8; every position and
// length here counts characters (1-based positions, as the game's texts are described).
#include <cstdint>
#include <string>

int Len(const std::string& s);
std::string Mid(const std::string& s, int start, int length = -1);  // start is 1-based
std::string Left(const std::string& s, int n);
std::string Right(const std::string& s, int n);
// 1-based position of `find` in `s` at or after `start`; 0 when absent.
int InStr(const std::string& s, const std::string& find, int start = 1);

// Leading-number value: skip leading blanks, read an optional sign and the decimal digits
// after it; 0 when no digit comes first ("005-" is 5, "*001" is 0).
int64_t Leading_Number(const std::string& s);

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int64_t Round_Even(double v);

// Signed number text: a blank before zero and positive values, "-" before negatives.
std::string Signed_Text(int64_t v);
// Plain number text.
std::string Plain_Text(int64_t v);
// The number right-aligned in a field of `width` characters (longer numbers are not cut).
std::string Width_Field(const std::string& text, int width);

// Three decimal digits with leading zeros (at most the first three digits of the number).
std::string Three_Digits(int64_t v);
