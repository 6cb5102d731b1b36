/*
 * Works out where a scroll bar's parts lie from its size and value, and turns presses into steps.
 * A press is judged against the same layout, so both must keep using Scroll_Bar_Parts.
 */
#include "platform/forms/scroll_bar.h"

#include <algorithm>

namespace platform {

ScrollBarParts Scroll_Bar_Parts(const Control& bar) {
    ScrollBarParts p{};
    p.arrow = std::min(bar.Height, bar.Width / 3);
    p.track_x = p.arrow;
    p.track_w = std::max(0, bar.Width - 2 * p.arrow);
    p.thumb_w = std::min(p.arrow, p.track_w);
    int range = bar.Max - bar.Min;
    int at = std::clamp(bar.Value, bar.Min, bar.Max) - bar.Min;
    // With Width 100, Height 20 and Value 5 in 0..10, the thumb starts at 20 + (60 - 20) * 5 / 10
    // = 40; an empty range leaves it at the left.
    p.thumb_x = p.track_x + (range > 0 ? (p.track_w - p.thumb_w) * at / range : 0);
    return p;
}

void Scroll_Bar_Step(Control& bar, int step) {
    int value = std::clamp(bar.Value + step, bar.Min, bar.Max);
    if (value == bar.Value) return;
    bar.Value = value;
    if (bar.on_change) bar.on_change();
}

void Scroll_Bar_Press(Control& bar, int x, int /*y*/) {
    ScrollBarParts p = Scroll_Bar_Parts(bar);
    if (x < p.track_x) Scroll_Bar_Step(bar, -bar.SmallChange);
    else if (x >= p.track_x + p.track_w) Scroll_Bar_Step(bar, bar.SmallChange);
    else if (x < p.thumb_x) Scroll_Bar_Step(bar, -bar.LargeChange);
    else if (x >= p.thumb_x + p.thumb_w) Scroll_Bar_Step(bar, bar.LargeChange);
}

}  // namespace platform
