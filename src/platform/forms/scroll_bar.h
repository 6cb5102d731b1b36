#pragma once
// A horizontal scroll bar: an arrow at each end and, on the track between them, the thumb,
// whose place stands for the bar's Value between Min and Max.  With the focus, Left and Right
// move it by SmallChange (Up and Down move the focus, as from a button); a click on an arrow
// moves it as far, a click on the track beside the thumb by LargeChange.
#include "platform/forms/forms.h"

namespace platform {

// Where the parts lie, from the bar's left edge: the arrows are squares as high as the bar,
// and so is the thumb.
struct ScrollBarParts {
    int arrow;             // the width of each arrow
    int track_x, track_w;  // the track between them
    int thumb_x, thumb_w;  // the thumb on it
};
ScrollBarParts Scroll_Bar_Parts(const Control& bar);

// Moves the value by `step`, kept within Min..Max; on_change follows when it moved.
void Scroll_Bar_Step(Control& bar, int step);
// The mouse pressed at (x, y) from the bar's corner: an arrow steps, the track pages.
void Scroll_Bar_Press(Control& bar, int x, int y);

}  // namespace platform
