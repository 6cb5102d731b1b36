// The battle message window, the three-line status band on waku, and the limits check.
#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/battle.h"
#include "core/texts.h"
#include "battle/battle_util.h"
#include "platform/forms/caption.h"
#include "platform/forms/events.h"
#include "platform/resources.h"
#include "core/window.h"
#include "core/wait.h"
#include "core/battle_menu.h"
#include "core/battle_phase.h"
#include "core/program_state.h"
#include "core/progress_record.h"
#include "core/skill_record.h"
#include "core/status_record.h"

using platform::Rgb;

bool Enemy_Known() {
    int no = Chara[1].No;
    return no >= 0 && no < 1000 && GameProgress.DefeatedFlags[size_t(no)] == -1;
}

namespace {

std::string label(int id) { return platform::Resource_String(id); }

std::string stats_text(const StatusRecord& r, bool known) {
    std::string ofe = known ? Width_N(r.Ofe, 3) : "???";
    std::string def = known ? Width_N(r.Def, 3) : "???";
    return Tr("OFE") + ofe + "+" + Width_N(r.OfeBonus, 3) + " " + Tr("DEF") + def + "+" + Width_N(r.DefBonus, 3);
}

// The enemy's HP: its number once beaten, else a percentage of its maximum.
std::string enemy_hp_text(const StatusRecord& e) {
    if (Enemy_Known()) return Width_N(e.HP, 5) + " " + Tr("ST:");
    int64_t percent = e.MaxHP != 0 ? int64_t(std::floor(100.0 * e.HP / e.MaxHP)) : 0;
    return Width_N(percent, 4) + "% " + Tr("ST:");
}

std::string skill_band(const StatusRecord& h) {
    const SkillRecord& w = WorkStatus.Waza;
    return Skill_Name(w.Name) + " " + label(203) + ":" + Width_N(h.WP, 3) + "/" + Width_N(h.MaxWP, 3) + " " +
           Fmt(Tr("消費WP{cost}"), {{"cost", Width_N(w.WpCost, 3)}}) + CrLf +
           Fmt(Tr("威力{power}"), {{"power", Width_N(w.Amount, 3)}}) + " " + Skill_Effect(w.Description);
}

std::string fight_band(const StatusRecord& h, const StatusRecord& e) {
    std::string line1 = label(201) + ":" + Width_N(h.Level, 3) + " " + h.Name + " " + Tr("ST:") + Ailment_Text(0) +
                        " " + Tr("TURN:") + Signed_Text(TurnCount) + CrLf;
    std::string line2 = label(202) + ":" + Width_N(h.HP, 3) + "/" + Width_N(h.MaxHP, 3) + " " + label(203) + ":" +
                        Width_N(h.WP, 3) + "/" + Width_N(h.MaxWP, 3) + " | " + label(220) + ":" + enemy_hp_text(e) +
                        Ailment_Text(1) + CrLf;
    std::string line3 = stats_text(h, true) + " | " + stats_text(e, Enemy_Known());
    return line1 + line2 + line3;
}

// Prints text line by line (CrLf separated) at waku's print position; before the line break
// is set, the whole text is one line.
void print_lines(platform::Control& box, const std::string& text) {
    if (CrLf.empty()) {
        box.Print(text);
        return;
    }
    size_t from = 0;
    for (;;) {
        size_t at = text.find(CrLf, from);
        box.Print(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return;
        from = at + CrLf.size();
    }
}

}  // namespace

std::string Width_N(int64_t value, int n) {
    std::string digits = Left(Plain_Text(value), n);
    return std::string(size_t(n - Len(digits)), ' ') + digits;
}

std::string Ailment_Text(int who) {
    const StatusRecord& r = Chara[size_t(who & 1)];
    std::string text;
    if (r.Burn > 0) text += Tr_Ctx("ailment", "炎") + Left(Plain_Text(r.Burn), 9);
    if (r.Freeze > 0) text += Tr_Ctx("ailment", "凍") + Left(Plain_Text(r.Freeze), 9);
    if (r.Sleep > 0) text += Tr_Ctx("ailment", "眠") + Left(Plain_Text(r.Sleep), 9);
    return text.empty() ? Tr_Ctx("ailment", "けんこう") : text;
}

std::string Battle_Status_Text() {
    if (SleepBlackout) return Tr("眠っている……");
    if (MenuState == kMenuSkills) {
        SkillAffordable = WorkStatus.Waza.WpCost <= Chara[0].WP ? 1 : 0;
        return skill_band(Chara[0]);
    }
    return fight_band(Chara[0], Chara[1]);
}

uint32_t Battle_Band_Colour() {
    const StatusRecord& h = Chara[0];
    uint32_t colour = h.HP > h.MaxHP / 3.0 ? Rgb(255, 255, 255) : Rgb(255, 176, 122);
    if (h.HP == 1) colour = Rgb(0, 125, 0);
    if (h.HP < 1) colour = Rgb(255, 0, 0);
    if (h.Freeze > 1) colour = Rgb(100, 100, 150);
    if (h.Command == kCommandDefend) colour = Rgb(100, 100, 255);
    return colour;
}

namespace {

// The band as it was last drawn: the battle timer asks for it every tick, and when neither
// what it says nor the picture has changed since, drawing it again would give the same pixels.
struct BandDrawn {
    std::string text;
    uint32_t colour = 0;
    int width = 0;
    platform::FontSpec font;
    uint64_t picture = 0;      // waku's picture right after that drawing (its serial)
    int end_x = 0, end_y = 0;  // the print position it left
};
BandDrawn g_band;

}  // namespace

void Draw_Battle_Status() {
    if (!waku) return;
    std::string text = Battle_Status_Text();
    uint32_t colour = Battle_Band_Colour();
    waku->Caption = text;  // what the band says, for anyone who asks
    waku->Font.points = 9;  // three lines fit the 37-pixel strip
    waku->BackColor = colour;
    waku->ForeColor = colour;
    const platform::FontSpec& font = waku->Font;
    bool same_font =
        font.name == g_band.font.name && font.points == g_band.font.points && font.bold == g_band.font.bold;
    if (text == g_band.text && colour == g_band.colour && waku->Width == g_band.width && same_font &&
        waku->Image.serial() == g_band.picture) {
        waku->CurrentX = g_band.end_x;
        waku->CurrentY = g_band.end_y;
        return;
    }
    waku->Cls();
    waku->Image.fill_box(0, 0, waku->Width + 1, 38, Rgb(0, 0, 75));
    waku->CurrentX = 0;
    waku->CurrentY = 0;
    print_lines(*waku, text);
    g_band = {text, colour, waku->Width, font, waku->Image.serial(), waku->CurrentX, waku->CurrentY};
}

void Message_Pause(int frames) { Play_Effects(frames); }

namespace {

constexpr int kPrintFrames = 5, kHPrintFrames = 20;  // the pauses of "Print" and "HPrint"

// How many lines the message window shows at once.
int window_lines() { return std::max(1, mess->Height / std::max(1, platform::Line_Height(mess->Font))); }

// `text` cut where the window breaks its lines (each piece keeps its own line break).  Every
// battle text starts on a line of its own: the window's text before it ends with a break.
std::vector<std::string> window_pieces(const std::string& text) {
    std::vector<std::string> pieces;
    size_t at = 0;
    for (const std::string& line : platform::Wrap_Text(text, mess->Font, mess->Width, mess->WordWrap)) {
        if (at >= text.size()) break;
        size_t end = at;
        for (size_t n = 0; n < line.size() && end < text.size(); ++end)
            if (text[end] != '\r') ++n;
        if (text.compare(end, CrLf.size(), CrLf) == 0) end += CrLf.size();
        pieces.push_back(text.substr(at, end - at));
        at = end;
    }
    if (at < text.size()) pieces.push_back(text.substr(at));
    return pieces;
}

// While paging, a window that cannot take `lines` more waits for "つづき" and starts a new page.
void make_room(int lines) {
    if (BattlePaging && int(window_pieces(mess->Caption).size()) + lines > window_lines()) Battle_Page_Break();
}

// The window shows its newest lines, as a log.  A text taller than the window comes in line
// by line, each line pausing its share of the print's pause (no less than a "Print"), so no
// line is pushed out before it could be read.
void print_as_log(const std::string& text, int frames) {
    std::vector<std::string> pieces = window_pieces(text);
    if (int(pieces.size()) <= window_lines()) {
        make_room(int(pieces.size()));
        mess->Caption += text;
        Message_Pause(frames);
        return;
    }
    int share = std::max(kPrintFrames, frames / int(pieces.size()));
    for (const std::string& piece : pieces) {
        make_room(1);
        mess->Caption += piece;
        Message_Pause(share);
    }
}

}  // namespace

void Battle_Page_Break() {
    if (BattlePaging && !mess->Caption.empty()) {
        // As a scene's page waits for a key: "つづき" shows the next page.
        int32_t menu = MenuState;
        MenuState = kMenuNextPage;
        Command_Caption();
        BattlePageWait = 1;
        while (BattlePageWait == 1 && !platform::Program_Ended()) Wait(0);
        BattlePageWait = 0;
        MenuState = menu;
        Command_Caption();
    }
    mess->Caption = "";
}

void Battle_Message(const std::string& command, std::string& text) {
    std::string cmd = SleepBlackout ? "Sleep" : command;
    if (cmd == "Cls") {
        mess->Caption = "";
    } else if (cmd == "Print" || cmd == "HPrint") {
        BattleLog += text;
        std::string printed = std::move(text);
        text.clear();
        print_as_log(printed, cmd == "Print" ? kPrintFrames : kHPrintFrames);
    } else if (cmd == "Sleep") {
        mess->Caption = Tr("ねむっているため、何をしているかわからない！") + CrLf;
        BattleLog += mess->Caption;
        text.clear();
        Message_Pause(kPrintFrames);
    }
    Draw_Battle_Status();
    Redraw_Battle(1);
}

void Check_Limits() {
    for (int i = 0; i < 2; ++i) {
        StatusRecord& r = Chara[size_t(i)];
        if (r.HP < 1) {
            r.HP = 0;
            KnockOut = i == 1 ? kEnemyOut : kHeroineOut;
        }
        if (r.HP > r.MaxHP) r.HP = r.MaxHP;
        if (r.WP > r.MaxWP) r.WP = r.MaxWP;
    }
}
