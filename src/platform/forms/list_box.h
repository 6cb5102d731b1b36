#pragma once
// A list box's rows and scrolling: how many entries fit, the scroll bar it shows when they do
// not all fit, and what the mouse wheel and a click on that bar do.
#include "platform/forms/forms.h"

namespace platform {

// How many entries fit in the list at once.
int List_Rows(const Control& list);
// Scrolls by `rows` (negative: up), kept inside the list.
void List_Scroll(Control& list, int rows);
// Scrolls so that the selected entry shows.
void List_Show_Selected(Control& list);

// The scroll bar at the list's right edge, in the list's own coordinates: an arrow box at
// each end and the thumb between them, sized and placed by the part of the list shown.
struct ListScrollBar {
    bool shown = false;
    int x = 0, y = 0, w = 0, h = 0;  // the whole bar
    int arrow = 0;                   // height of each arrow box
    int thumb_y = 0, thumb_h = 0;    // the thumb
};
ListScrollBar List_Scroll_Bar(const Control& list);

// A mouse press at (x, y) of the list's own coordinates: on the scroll bar it scrolls (an
// arrow by one entry, the track by a page) and is used up; true then.
bool List_Bar_Press(Control& list, int x, int y);

// Notches of the mouse wheel (positive away from the player) scroll three entries each.
void List_Wheel(Control& list, int notches);

}  // namespace platform
