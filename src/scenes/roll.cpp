// The staff roll: one entry at a time crosses the bottom band from right to left.
#include <cstdio>

#include "platform/language.h"
#include "platform/resources.h"
#include "platform/text.h"
#include "scenes/ending.h"
#include "core/texts.h"
#include "core/window.h"
#include "core/text_util.h"

namespace {

const std::string kMark = "\\m";  // the two characters that end every entry
constexpr int kCharWidth = 15;    // a full-width character of the panel font
constexpr int kRollSpeed = 4;     // pixels per step
constexpr int kBandHeight = 25;

std::string trim_line_end(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

const Credits& game_credits() {
    static const Credits credits = [] {
        Credits c = Parse_Credits(platform::Resource_Text("credits"));
        if (!c.problem.empty()) std::fprintf(stderr, "veldran: credits text: %s\n", c.problem.c_str());
        return c;
    }();
    return credits;
}

}  // namespace

Credits Parse_Credits(const std::string& text) {
    Credits c;
    bool in_final = false, have_final = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line = trim_line_end(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? text.size() : end + 1;
        if (line.empty() || line[0] == '#') continue;
        if (line == "[final]") { in_final = true; continue; }
        if (!in_final) {
            if (line.find(kMark) != std::string::npos) {
                c.problem = "an entry holds the entry mark \\m: \"" + line + "\" (left out)";
                continue;
            }
            c.staff += line + kMark;
        } else if (!have_final) {
            c.final_line = line;
            have_final = true;
        }
    }
    if (c.staff.empty()) c.problem = "no staff entries (the roll shows the cast only)";
    else if (!have_final) c.problem = "no line after [final] (the last screen has no credit line)";
    return c;
}

std::string Build_Roll_Text(const std::string& heroine_name) {
    std::string roll = Tr_Ctx("credits", "キャスト") + kMark +
                       Fmt(Tr_Ctx("credits", "主人公：ジャンヌ({name})"), {{"name", heroine_name}}) + kMark +
                       Tr_Ctx("credits", "敵キャラ色々") + kMark;
    const std::string& staff = game_credits().staff;  // each entry in the current language
    for (size_t at = 0, end; (end = staff.find(kMark, at)) != std::string::npos; at = end + kMark.size())
        roll += Tr_Ctx("credits", staff.substr(at, end - at)) + kMark;
    return roll;
}

std::string Final_Credit_Line() { return Tr_Ctx("credits", game_credits().final_line); }

namespace {

// How far left of the panel an entry goes before the next one comes: the Japanese roll counts
// every character full-width (its pace is the Japanese roll's own); a language of words counts
// the width drawn, or its entries would leave a blank band behind them for seconds.
int roll_line_width(const std::string& line) {
    if (!platform::Breaks_Between_Words()) return kCharWidth * Len(line);
    return platform::Text_Width(line, Status->Font);
}

}  // namespace

void Step_Roll() {
    platform::Surface& panel = Status->Image;
    const int w = Status->Width, h = Status->Height;
    int band = EndingTicks <= 100 ? EndingTicks / 4 : kBandHeight;
    panel.fill_box(0, h - band, w, band, 0x000000);
    if (RollX <= -roll_line_width(RollLine)) {  // the entry has left the panel: fetch the next
        int p = InStr(RollText, kMark, RollStart);
        if (p == 0) {
            EndingState = kEndingRollOver;
            return;
        }
        RollLine = Mid(RollText, RollStart, p - RollStart);
        RollX = w;
        RollStart = p + 2;
    }
    platform::Draw_Text(panel, RollX, h - 20, RollLine, Status->Font, 0xFFFFFF);
    RollX -= kRollSpeed;
}
