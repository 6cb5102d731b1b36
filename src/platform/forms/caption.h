#pragma once
// Where the caption of a button, check box, option button or label goes: the box inside the
// control that the caption must stay in, the lines it wraps into, and the font it is drawn
// with.  A caption that does not fit at the control's font size is drawn in the same font at
// the largest pixel size at which it fits (a label's only in a language of words, whose
// translations may be longer), no smaller than the text renderer's smallest readable size and
// plain where bold would not read (platform/text.h); the control keeps its size.
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/text.h"

namespace platform {

// Splits text into lines of at most `width` pixels.  Lines end at CR LF or LF; with `wrap`
// a line also breaks between any two characters (Japanese text breaks anywhere) except
// inside a number: a run of digits, with a minus sign right before it, moves to the next
// line whole.  Without `wrap` only the line breaks count.
// In a language that puts blanks between words (platform/language.h) a line breaks only at a
// blank, which is dropped there, or next to a Japanese character; a word longer than the line
// breaks where it must.
std::vector<std::string> Wrap_Text(const std::string& utf8, const FontSpec& font, int width, bool wrap = true);
// The same with the rule given: words (true) or any two characters.
std::vector<std::string> Wrap_Text(const std::string& utf8, const FontSpec& font, int width, bool wrap, bool words);

struct Caption_Layout {
    FontSpec font;                   // the control's font, at the size it is drawn
    std::vector<std::string> lines;  // the lines drawn, top to bottom
    std::vector<int> lefts;          // where each line starts, from the control's corner
    int top = 0;                     // where the first line's top is, from the control's corner
    int line_height = 0;
    int box_x = 0, box_y = 0;        // the box the caption must stay in, from the control's corner
    int box_w = 0, box_h = 0;
};

// A check box's or option button's caption starts here, right of its 13-pixel mark.
constexpr int kMarkedCaptionLeft = 17;

// Buttons, check boxes, option buttons and labels (for a label the box is the whole label).
Caption_Layout Layout_Caption(const Control& c);

// A caption the layout fixes: the Japanese text in the current language; the text is kept so
// that a change of language can redo the caption.
void Set_Fixed_Caption(Control& c, const std::string& japanese);
// After a change of language: every fixed caption of the form that still shows the previous
// language's form of its text shows the current one (a caption the game has set otherwise
// since is left alone).
void Redo_Fixed_Captions(const Form& form);

}  // namespace platform
