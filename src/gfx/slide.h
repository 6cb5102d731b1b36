#pragma once
// The panels' slides: a panel moves in fifteenths of a width, 25 ms apart.  Each caller says
// where a number of fifteenths puts its panel (from the left or the right edge).
#include <cstdint>
#include <functional>

#include "core/window.h"

// In, slowing down: 15, 8, 4, 2, 1 fifteenths (each the nearest to half the one before, halves
// to even), a pause after each, then 0 without a pause.
void Slide_In(const std::function<void(int fifteenths)>& place);
// Out, speeding up: 1, 2, 4, 8 fifteenths, a pause after each.
void Slide_Out(const std::function<void(int fifteenths)>& place);

// Opening a panel that slides in over the map, in the steps that keep handlers from running
// into each other: Busy first, so that the map timer and the panels' keys wait; the panel
// drawn (`draw`); the map's input locked with `lock`; the panel put beyond the window's right
// edge, shown, slid in by `place` and given the focus; Busy back last.
void Open_Panel(Control& panel, const std::function<void()>& draw, const std::function<void(int fifteenths)>& place,
                int32_t lock = 1);
// Closing it: Busy again, slid out by `place`, the map's input back, the panel hidden at
// (0, 0) and cleared, Busy back.
void Close_Panel(Control& panel, const std::function<void(int fifteenths)>& place);
