#include "platform/forms/caption.h"

#include <algorithm>

#include "platform/language.h"
#include "platform/utf8.h"

namespace platform {

namespace {

bool is_digit(char32_t ch) { return (ch >= U'0' && ch <= U'9') || (ch >= U'０' && ch <= U'９'); }
bool is_minus(char32_t ch) { return ch == U'-' || ch == U'－' || ch == U'−'; }

// Where the number that `line` ends with starts (its minus sign included), when the next
// character goes on with it; line.size() when a break there splits no number.
size_t number_start(const std::u32string& line, char32_t next) {
    if (!is_digit(next)) return line.size();
    size_t k = line.size();
    while (k > 0 && is_digit(line[k - 1])) --k;
    if (k > 0 && is_minus(line[k - 1])) --k;
    return k;
}

bool is_wide(char32_t ch) { return ch >= 0x2E80; }  // Japanese and other scripts written without blanks

constexpr size_t kNoBreak = size_t(-1);

// Where a line of words may end when `next` does not fit: at its last blank (the blank is
// dropped), or after a wide character; kNoBreak when the line is one word.
size_t word_break(const std::u32string& line, char32_t next) {
    if (next == U' ' || is_wide(next)) return line.size();
    for (size_t k = line.size(); k > 0; --k) {
        if (line[k - 1] == U' ') return k - 1;
        if (is_wide(line[k - 1])) return k;
    }
    return kNoBreak;
}

int width_of(const std::u32string& s, const FontSpec& font) { return Text_Width(Utf8_Encode(s), font); }

// The box a caption stays in: inside a button's raised border, right of a box's mark.
struct Box { int x, y, w, h; };
Box caption_box(const Control& c) {
    switch (c.kind) {
    case Kind::Button: return {3, 2, c.Width - 6, c.Height - 4};
    case Kind::CheckBox: case Kind::OptionButton: return {kMarkedCaptionLeft, 0, c.Width - kMarkedCaptionLeft, c.Height};
    default: return {0, 0, c.Width, c.Height};
    }
}

// Whether the lines fit the box; empty lines at the end (a caption's last line break) draw
// nothing and take no room.
bool fits(const std::vector<std::string>& lines, const FontSpec& font, const Box& box) {
    size_t inked = lines.size();
    while (inked > 0 && lines[inked - 1].empty()) --inked;
    if (int(inked) * Line_Height(font) > box.h) return false;
    for (const std::string& line : lines)
        if (Text_Width(line, font) > box.w) return false;
    return true;
}

}  // namespace

std::vector<std::string> Wrap_Text(const std::string& utf8, const FontSpec& font, int width, bool wrap) {
    return Wrap_Text(utf8, font, width, wrap, Breaks_Between_Words());
}

std::vector<std::string> Wrap_Text(const std::string& utf8, const FontSpec& font, int width, bool wrap, bool words) {
    std::vector<std::string> lines;
    std::u32string line;
    int line_w = 0;
    auto end_line = [&](size_t keep, size_t resume) {  // the line ends after `keep`, the next starts at `resume`
        std::u32string carried = line.substr(resume);
        line.resize(keep);
        lines.push_back(Utf8_Encode(line));
        line = carried;
        line_w = width_of(line, font);
    };
    for (char32_t ch : Utf8_Decode(utf8)) {
        if (ch == U'\r') continue;
        if (ch == U'\n') {
            end_line(line.size(), line.size());
            continue;
        }
        int w = width_of(std::u32string(1, ch), font);
        if (wrap && line_w + w > width && !line.empty()) {
            if (words) {
                size_t k = word_break(line, ch);
                if (k == kNoBreak) {
                    end_line(line.size(), line.size());  // a word longer than the line breaks after all
                } else if (ch == U' ') {
                    end_line(line.size(), line.size());  // the blank at the break is not drawn
                    continue;
                } else {
                    end_line(k, k < line.size() && line[k] == U' ' ? k + 1 : k);
                }
            } else {
                size_t k = number_start(line, ch);
                if (k == 0) k = line.size();  // a number longer than the line breaks after all
                end_line(k, k);
            }
        }
        line += ch;
        line_w += w;
    }
    lines.push_back(Utf8_Encode(line));
    return lines;
}

Caption_Layout Layout_Caption(const Control& c) {
    Caption_Layout l;
    Box box = caption_box(c);
    l.box_x = box.x;
    l.box_y = box.y;
    l.box_w = box.w;
    l.box_h = box.h;
    l.font = c.Font;
    if (c.kind == Kind::Label) {
        l.lines = Wrap_Text(c.Caption, c.Font, c.Width, c.WordWrap);
        l.line_height = Line_Height(c.Font);
        if (c.ShowsNewest) {
            // A final line break opens no line of its own; the oldest lines give way.
            while (l.lines.size() > 1 && l.lines.back().empty()) l.lines.pop_back();
            size_t room = size_t(std::max(1, c.Height / std::max(1, l.line_height)));
            if (l.lines.size() > room) l.lines.erase(l.lines.begin(), l.lines.end() - long(room));
        }
        // A translation longer than the label has room for is drawn smaller, as a button's
        // caption is, rather than cut (the Japanese texts fit their labels as they are).
        if (!c.ShowsNewest && Breaks_Between_Words())
            for (int px = c.Font.pixels() - 1; !fits(l.lines, l.font, box) && px >= kSmallestTextPixels; --px) {
                l.font = Font_At_Pixels(c.Font, px);
                l.lines = Wrap_Text(c.Caption, l.font, c.Width, c.WordWrap);
                l.line_height = Line_Height(l.font);
            }
        for (const std::string& line : l.lines) {
            int w = Text_Width(line, l.font);
            l.lefts.push_back(c.Alignment == Align::Left ? 0 : c.Alignment == Align::Right ? c.Width - w : (c.Width - w) / 2);
        }
        return l;
    }
    // The control's own size first, wrapped if need be; then smaller sizes of the same font.
    for (int px = c.Font.pixels();; --px) {
        l.font = px == c.Font.pixels() ? c.Font : Font_At_Pixels(c.Font, px);
        l.lines = Wrap_Text(c.Caption, l.font, box.w, c.WordWrap);
        if (fits(l.lines, l.font, box) || px <= kSmallestTextPixels) break;
    }
    // Nothing fits: one line, cut at the edges, rather than lines cut at the top and bottom.
    if (int(l.lines.size()) * Line_Height(l.font) > box.h) l.lines = {c.Caption};
    l.line_height = Line_Height(l.font);
    int block = l.line_height * int(l.lines.size());
    l.top = (c.Height - block) / 2;
    for (const std::string& line : l.lines)
        l.lefts.push_back(c.kind == Kind::Button ? (c.Width - Text_Width(line, l.font)) / 2 : box.x);
    return l;
}

void Set_Fixed_Caption(Control& c, const std::string& japanese) {
    c.CaptionSource = japanese;
    c.Caption = Tr(japanese);
}

void Redo_Fixed_Captions(const Form& form) {
    for (Control* c : form.Layout_Order())
        if (!c->CaptionSource.empty() && c->Caption == Tr_Previous({}, c->CaptionSource))
            c->Caption = Tr(c->CaptionSource);
}

}  // namespace platform
