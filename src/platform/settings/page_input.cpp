#include "platform/settings/page_input.h"

#include <cstdlib>
#include <optional>

#include "platform/forms/forms.h"
#include "platform/settings/key_bindings.h"
#include "platform/settings/settings_state.h"
#include "platform/utf8.h"

namespace platform {

namespace {

using Type = InputEvent::Type;

// What a line is, by its first letter (page_input.h).
constexpr char kKeyDown = 'D', kKeyUp = 'U', kComposing = 'E', kFieldText = 'F', kButton = 'A', kTap = 'P';

// A whole number of the line, or nothing for anything else (a sign, blanks, digits after).
std::optional<int> whole_number(const std::string& text) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::atoi(text.c_str());
}

// A key of the text field: the key that gives the code, through the bindings as typing, with
// the shift state it came with (Shift+Tab goes back).
void field_key(bool down, const std::string& rest, std::vector<InputEvent>& out) {
    const size_t blank = rest.find(' ');
    std::optional<int> natural = whole_number(rest.substr(0, blank));
    std::optional<int> shift = blank == std::string::npos ? 0 : whole_number(rest.substr(blank + 1));
    if (!natural || !shift) return;
    InputEvent e;
    e.type = down ? Type::KeyDown : Type::KeyUp;
    e.shift = *shift & kShiftMask;
    e.sym = Key_Of_Code(*natural);
    e.key = Bound_Key_Code(Settings(), e.sym, true);
    if (e.key > 0) out.push_back(e);
}

void composition(const std::string& rest, std::vector<InputEvent>& out) {
    size_t blank = rest.find(' ');
    std::optional<int> cursor = whole_number(rest.substr(0, blank));
    if (blank == std::string::npos || !cursor) return;
    InputEvent e;
    e.type = Type::Editing;
    e.cursor = *cursor;
    e.text = rest.substr(blank + 1);
    out.push_back(e);
}

// The box typed into until it holds `wanted`: Backspace back to what the two have in common
// (the field may have been edited anywhere, by the input method's corrections too), then the
// rest.  A box that shows a composition takes no Backspace: it is ended first.
void field_text(const std::string& wanted, const std::string& box_text, std::vector<InputEvent>& out) {
    const std::u32string have = Utf8_Decode(box_text), want = Utf8_Decode(wanted);
    size_t same = 0;
    while (same < have.size() && same < want.size() && have[same] == want[same]) ++same;
    if (same < have.size()) {
        InputEvent end;
        end.type = Type::Editing;
        out.push_back(end);
    }
    for (size_t i = same; i < have.size(); ++i)
        for (Type t : {Type::KeyDown, Type::KeyUp}) {
            InputEvent e;
            e.type = t;
            e.key = keys::Backspace;
            e.sym = Key_Of_Code(keys::Backspace);
            out.push_back(e);
        }
    if (same == want.size()) return;
    InputEvent e;
    e.type = Type::Text;
    e.text = Utf8_Encode(want.substr(same));
    out.push_back(e);
}

// An on-screen button plays its action, whatever key or controller button has it.
void button(const std::string& rest, std::vector<InputEvent>& out) {
    size_t blank = rest.find(' ');
    if (blank == std::string::npos) return;
    std::optional<Action> action = Action_Named(rest.substr(0, blank));
    const std::string state = rest.substr(blank + 1);
    if (!action || (state != "1" && state != "0" && state != "r")) return;
    InputEvent e;
    e.type = state == "0" ? Type::KeyUp : Type::KeyDown;
    e.repeat = state == "r";
    e.key = Action_Info(*action).code;
    e.touch = true;
    out.push_back(e);
}

void tap(const std::string& rest, std::vector<InputEvent>& out) {
    size_t blank = rest.find(' ');
    if (blank == std::string::npos) return;
    std::optional<int> x = whole_number(rest.substr(0, blank)), y = whole_number(rest.substr(blank + 1));
    if (!x || !y || *x >= kPictureWidth || *y >= kPictureHeight) return;
    for (Type t : {Type::MouseDown, Type::MouseUp}) {
        InputEvent e;
        e.type = t;
        e.x = *x;
        e.y = *y;
        out.push_back(e);
    }
}

}  // namespace

std::vector<InputEvent> Page_Input_Events(const std::string& lines, const std::string& box_text) {
    std::vector<InputEvent> out;
    std::string text = box_text;  // as the lines before have left it
    size_t at = 0;
    while (at < lines.size()) {
        size_t end = lines.find('\n', at);
        if (end == std::string::npos) end = lines.size();
        const std::string line = lines.substr(at, end - at);
        at = end + 1;
        if (line.size() < 2 || line[1] != ' ') continue;
        const std::string rest = line.substr(2);
        switch (line[0]) {
        case kKeyDown:
        case kKeyUp: field_key(line[0] == kKeyDown, rest, out); break;
        case kComposing: composition(rest, out); break;
        case kFieldText:
            field_text(rest, text, out);
            text = rest;
            break;
        case kButton: button(rest, out); break;
        case kTap: tap(rest, out); break;
        default: break;
        }
    }
    return out;
}

}  // namespace platform
