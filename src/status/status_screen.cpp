#include "gfx/slide.h"
#include "status/status_screen.h"

#include <algorithm>

#include "platform/text.h"
#include "core/texts.h"
#include "core/window.h"
#include "core/program_state.h"
#include "core/status_record.h"
#include "core/registry.h"
#include "core/text_util.h"
#include "core/wait.h"
#include "status/status_model.h"

namespace {

constexpr int kHighestListedSkill = 50;  // skills 0..50 are offered on the screen
constexpr int kSlideSteps = 15;          // the panel moves in fifteenths of its width

// The label takes the size of its caption (left edge fixed), in the panel's look.
void fit_label(Control& label, platform::Align align) {
    label.Transparent = true;
    label.ForeColor = 0xFFFFFF;
    label.Font = platform::FontSpec{"ＭＳ ゴシック", 9, true};
    label.Alignment = align;
    label.WordWrap = false;
    int width = 0, lines = 0;
    size_t start = 0;
    const std::string& text = label.Caption;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        width = std::max(width, platform::Text_Width(line, label.Font));
        ++lines;
        if (end == std::string::npos) break;
        start = end + 2;
    }
    // A label that sizes itself keeps the edge it is aligned to: a right-aligned one grows to the left.
    int right = label.Left + label.Width;
    label.Resize(std::max(width, 1), std::max(lines, 1) * platform::Line_Height(label.Font));
    if (align == platform::Align::Right) label.Left = right - label.Width;
}

std::string status_lines(const StatusRecord& c, const std::string& name) {
    std::string s;
    auto line = [&](const std::string& text) { s += text + CrLf; };
    line(Tr("☆ステータス表☆"));
    line(Tr(">LV:") + Status_Width3(c.Level));
    line(name);
    line(Tr(">HP/MHP:") + Status_Width3(c.HP) + "/" + Status_Width3(c.MaxHP));
    line(Tr(">WP/MWP:") + Status_Width3(c.WP) + "/" + Status_Width3(c.MaxWP));
    line(Tr(">攻撃力:") + Status_Width3(c.Ofe) + "+" + Status_Width4Sign(c.OfeBonus));
    line(Tr(">防御力:") + Status_Width3(c.Def) + "+" + Status_Width4Sign(c.DefBonus));
    line(Tr(">経験値:") + Status_Width8(c.Exp));
    line(Tr(">つぎ　:") + Status_Width8(c.NextExp));
    line(Tr(">お金　:") + Status_Width8(c.Money) + Tr("en"));
    return s;
}

// The left edge at `steps` fifteenths of the panel width, rounded as the window stores it.
void set_panel_left(int steps) { Status->Left = int(Round_Even(Status->Width / double(kSlideSteps) * steps)); }

}  // namespace

std::string Status_Width3(int64_t v) { return Width_Field(Mid(Signed_Text(v), 2, 3), 3); }
std::string Status_Width4Sign(int64_t v) { return Width_Field(Left(Signed_Text(v), 4), 4); }
std::string Status_Width8(int64_t v) { return Width_Field(Right(Mid(Signed_Text(v), 2, 10), 8), 8); }

void Status_Text(int32_t who) {
    const StatusRecord& c = Chara[who == 1 ? 1 : 0];
    Status->Cls();
    Status_000[0]->Caption = "";
    Status_000[0]->Caption = status_lines(c, Combatant_Name(who == 1 ? 1 : 0));
    fit_label(*Status_000[0], platform::Align::Left);
    std::string skills = Tr("☆現在使えるとくぎ☆") + CrLf;
    for (int32_t number = 0; number <= kHighestListedSkill; ++number) {
        if (Can_Use_Skill(number, who) == 1)
            skills += Skill_Name(WorkStatus.Waza.Name) + " " + Plain_Text(WorkStatus.Waza.WpCost) + CrLf;
        Wait(0);  // the window keeps handling events while both files are read
    }
    Status_000[1]->Caption = skills;
    fit_label(*Status_000[1], platform::Align::Right);
}

void Status_Open(int32_t who) {
    Open_Panel(
        *Status, [who] { Status_Text(who); }, set_panel_left);  // in from the right, slowing down
}

void Status_Close() {
    Close_Panel(*Status, set_panel_left);  // out to the right, speeding up: 1, 2, 4, 8 fifteenths
}

void Register_Status_Screen_Names() {
    VELDRAN_PROC(Status_Open, 0);
    VELDRAN_PROC(Status_Close);
    VELDRAN_PROC(Status_Text);
}
