#pragma once
// Drawing the standard controls, for the window's compositor (inside the forms layer).
#include "platform/forms/forms.h"

namespace platform {

// The colours of the standard controls' faces and bevels.
constexpr Colour kFace = 0xC0C0C0, kLight = 0xFFFFFF, kShadow = 0x808080, kDark = 0x000000;

// The control under a mouse button held down, drawn pressed (null when none); input.cpp keeps it.
const Control* Pressed_Control();

// Draws the control and everything on it into `out` at their window positions.
void Draw_Control(Surface& out, const Control& c);
// Whether drawing the control sets every pixel of its rectangle (its own picture does, or a
// child's covers it): what lies beneath need not be cleared first.
bool Draws_Every_Pixel(const Control& c);

}  // namespace platform
