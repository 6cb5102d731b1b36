#pragma once
// The panels' slides: a panel moves in fifteenths of a width, 25 ms apart.  Each caller says
// where a number of fifteenths puts its panel (from the left or the right edge).
#include <functional>

// In, slowing down: 15, 8, 4, 2, 1 fifteenths (each the nearest to half the one before, halves
// to even), a pause after each, then 0 without a pause.
void Slide_In(const std::function<void(int fifteenths)>& place);
// Out, speeding up: 1, 2, 4, 8 fifteenths, a pause after each.
void Slide_Out(const std::function<void(int fifteenths)>& place);
