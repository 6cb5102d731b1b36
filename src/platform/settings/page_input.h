#pragma once
// The browser page's input for the game, as the page hands it over: one line of text for each
// thing that happened in the page's own elements (its text field over the game's text box,
// its on-screen buttons), turned into the game's input events.  The browser's host reads the
// lines; every build has the parser, so that its rules are tested beside the others.
//
//   D code [shift] / U code [shift]
//                     a key pressed / let go in the text field (a code of the game's key set),
//                     shift the shift state it came with (kShiftMask while Shift is held; none: 0)
//   E n text          the input method composes `text`, its cursor after n characters
//   F text            the text field holds `text` now (without what the input method still
//                     composes): the text box is typed into until it does; a composition it
//                     shows is ended if a character must go, and the page sends it again
//   A action state    an on-screen button: an action of the settings ("up", "confirm",
//                     "settings"), state 1 pressed, 0 let go, r a held direction repeating
//   P x y             a tap at a place of the window picture (the field lay over a text box
//                     that had no focus): the mouse pressed and let go there
//
// A line that is none of these is left out.
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {

// `box_text`: the text the focused text box holds now ("" when no text box has the focus),
// which an F line is typed against.
std::vector<InputEvent> Page_Input_Events(const std::string& lines, const std::string& box_text);

}  // namespace platform
