#pragma once
// Keyboard focus that moves, as on a desktop: Tab and Shift+Tab go through the window's
// controls in layout order, the arrow keys go among the buttons of one row or column and
// within a group of option buttons, Enter and Space press the focused control, and Escape
// presses the window's cancel button.  Keys that move nothing keep their own meaning.
//
// A group of option buttons counts as one control in a row or column, standing where the
// whole group stands.  Laid out across (its buttons side by side) it keeps Left and Right to
// choose with, and Up and Down go on along the column; any other group keeps all four arrows.  A
// scroll bar keeps Left and Right to move by.  Inside a picture whose ArrowsWrap is false the
// arrows stop at the ends of a line instead of going round, and a control alone in its line
// keeps the focus.
#include "platform/backend.h"
#include "platform/forms/forms.h"

namespace platform {

// A control the focus may go to now: a button, box, scroll bar or list that is shown, enabled
// along its parents, and a tab stop (a program clears TabStop of a button with nothing to do).
bool Can_Take_Focus(const Control& c);

// Moves the focus to the next (or, backwards, the previous) tab stop, wrapping.  With a
// picture area focused, only the controls inside it count.  False when there is none.
bool Tab_Focus(Form& f, bool backwards);

// Runs a key on the window's focus before any handler sees it.  True when the key moved the
// focus, pressed a control or scrolled a list, and goes no further.
bool Focus_Key(Form& f, const InputEvent& e);

}  // namespace platform
