// Every caption of the game's window, of the tool's window and of the message boxes both show,
// and the settings screen's buttons and hints, drawn through the text renderer
// and measured against the box inside its control: no ink outside it, in the layout's font, at
// the control's own size when the caption fits at it and otherwise at the largest size that fits.
// Each test runs in every shipped language (Japanese and every catalogue).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game_test.h"
#include "battle/battle.h"
#include "platform/language.h"
#include "dungeon/dungeon.h"
#include "platform/forms/caption.h"
#include "platform/forms/msgbox.h"
#include "platform/files.h"
#include "platform/resources.h"
#include "platform/settings/settings_screen.h"
#include "platform/settings/host_settings.h"
#include "platform/text.h"
#include "shell/form1.h"
#include "core/program_state.h"
#include "core/progress_record.h"
#include "core/status_record.h"
#include "shell/modules.h"
#include "sound/sound.h"
#include "status/status_screen.h"
#include "tool/form2.h"

using platform::Caption_Layout;
using platform::Control;
using platform::Kind;

namespace {

struct Ink { int left, top, right, bottom; bool any; };  // right and bottom exclusive

// Draws the laid-out caption unclipped on a dark sheet with room around the control, and
// finds where the ink went, relative to the control's corner.
Ink ink_of(const Control& c, const Caption_Layout& l) {
    constexpr int kRoom = 64;
    platform::Surface sheet(c.Width + 2 * kRoom, c.Height + 2 * kRoom, 0x000000);
    for (size_t i = 0; i < l.lines.size(); ++i)
        platform::Draw_Text(sheet, kRoom + l.lefts[i], kRoom + l.top + int(i) * l.line_height, l.lines[i], l.font,
                            0xFFFFFF);
    Ink ink{1 << 20, 1 << 20, -(1 << 20), -(1 << 20), false};
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            if (sheet.get(x, y) != 0x000000) {
                ink = {std::min(ink.left, x - kRoom), std::min(ink.top, y - kRoom), std::max(ink.right, x - kRoom + 1),
                       std::max(ink.bottom, y - kRoom + 1), true};
            }
    return ink;
}

// Whether the caption would still fit with the font one pixel larger.
bool fits_one_pixel_larger(const Control& c, const Caption_Layout& l) {
    platform::FontSpec bigger = platform::Font_At_Pixels(c.Font, l.font.pixels() + 1);
    std::vector<std::string> lines = platform::Wrap_Text(c.Caption, bigger, l.box_w, c.WordWrap);
    if (int(lines.size()) * platform::Line_Height(bigger) > l.box_h) return false;
    for (const std::string& line : lines)
        if (platform::Text_Width(line, bigger) > l.box_w) return false;
    return true;
}

void expect_fits(Control& c, const std::string& caption) {
    const std::string was = c.Caption;
    c.Caption = caption;
    const std::string what = c.Name + " \"" + caption + "\"";
    Caption_Layout l = platform::Layout_Caption(c);
    Ink ink = ink_of(c, l);
    EXPECT_TRUE(ink.any) << what << ": nothing drawn";
    EXPECT_GE(ink.left, l.box_x) << what << " is cut at the left";
    EXPECT_LE(ink.right, l.box_x + l.box_w) << what << " is cut at the right";
    EXPECT_GE(ink.top, l.box_y) << what << " is cut at the top";
    EXPECT_LE(ink.bottom, l.box_y + l.box_h) << what << " is cut at the bottom";
    EXPECT_EQ(l.font.name, c.Font.name) << what;
    EXPECT_LE(l.font.pixels(), c.Font.pixels()) << what << " is drawn larger than its font";
    if (l.font.pixels() < c.Font.pixels()) {
        EXPECT_FALSE(fits_one_pixel_larger(c, l)) << what << " is drawn smaller than it needs";
        EXPECT_GE(l.font.pixels(), platform::kSmallestTextPixels) << what << " is drawn too small to read";
        EXPECT_EQ(l.font.bold, c.Font.bold && l.font.pixels() >= platform::kSmallestBoldPixels)
            << what << " is drawn bold at " << l.font.pixels() << " pixels";
    } else {
        EXPECT_EQ(l.font.bold, c.Font.bold) << what;
    }
    c.Caption = was;
}

// A caption that must fit at the control's own size.
void expect_at_own_size(Control& c, const std::string& caption) {
    expect_fits(c, caption);
    const std::string was = c.Caption;
    c.Caption = caption;
    Caption_Layout l = platform::Layout_Caption(c);
    EXPECT_EQ(l.font.pixels(), c.Font.pixels()) << c.Name << " \"" << caption << "\" is drawn smaller";
    c.Caption = was;
}

// The captions a control shows at some time besides the one the layout gives it.
std::map<std::string, std::vector<std::string>> captions_set_later() {
    std::map<std::string, std::vector<std::string>> later;
    for (int i = 0; i < 4; ++i)  // the battle menu by its state: commands, skill list, gauge, outcome
        for (int base : {101, 111, 171, 181, 191})
            later["Command9(" + std::to_string(i) + ")"].push_back(platform::Resource_String(base + i));
    for (const std::string& file : {platform::Program_Path("bgm9.mid"), std::string("/usr/local/lib/veldran/bgm9.mid")})
        later["Now_Loading"].push_back("現在初期化中です。\r\n" + file);
    return later;
}

// Every control under `root` whose caption is the layout's, with the captions it can show.
void check_all(Control& root, const std::map<std::string, std::vector<std::string>>& later,
               const std::vector<std::string>& changing, std::set<std::string>& checked) {
    for (Control* c : root.children) {
        check_all(*c, later, changing, checked);
        bool captioned = c->kind == Kind::Button || c->kind == Kind::CheckBox || c->kind == Kind::OptionButton ||
                         c->kind == Kind::Label;
        if (!captioned || std::find(changing.begin(), changing.end(), c->Name) != changing.end()) continue;
        if (!c->Caption.empty()) {
            expect_fits(*c, c->Caption);
            checked.insert(c->Name);
        }
        auto more = later.find(c->Name);
        if (more == later.end()) continue;
        for (const std::string& caption : more->second) {
            expect_fits(*c, caption);
            checked.insert(c->Name);
        }
    }
}

using CaptionLanguages = test_support::GameDataTest;  // the tests that need one language only

// Japanese and every catalogue the build ships (ShippedLanguagesAreAllMeasured keeps the list true).
const char* const kShippedLanguages[] = {"ja", "en"};

// The window is built again in the language, as a run in it starts.
struct Captions : test_support::GameDataTest, testing::WithParamInterface<const char*> {
    void SetUp() override {
        GameDataTest::SetUp();
        std::string error;
        ASSERT_TRUE(platform::Set_Language(GetParam(), error)) << error;
        Build_Form1();
        CrLf = "\r\n";
    }
    void TearDown() override {
        std::string error;
        platform::Set_Language(platform::kJapanese, error);
    }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Languages, Captions, testing::ValuesIn(kShippedLanguages),
                         [](const testing::TestParamInfo<const char*>& language) {
                             return std::string(language.param);
                         });

TEST_F(CaptionLanguages, ShippedLanguagesAreAllMeasured) {
    std::vector<std::string> shipped(std::begin(kShippedLanguages), std::end(kShippedLanguages));
    EXPECT_EQ(platform::Languages(), shipped) << "a catalogue was added: add its code to kShippedLanguages";
}

// The battle's status band: its three lines stay inside the band with the widest values.
TEST_P(Captions, TheBattleBandsLinesFitTheBand) {
    // An eight-character name the language writes (the options take eight), every ailment.
    Chara[0].Name = platform::Is_Japanese() ? "ながいなまえです" : "WWWWWWWW";
    for (StatusRecord* r : {&Chara[0], &Chara[1]}) {
        r->Level = 100;
        r->HP = r->MaxHP = r->WP = r->MaxWP = r->Ofe = r->Def = 999;
        r->OfeBonus = r->DefBonus = -99;
        r->Burn = r->Freeze = r->Sleep = 9;
    }
    GameProgress.DefeatedFlags[2] = -1;  // the enemy's numbers shown
    Draw_Battle_Status();
    const std::string& band = waku->Caption;
    size_t lines = 0;
    for (size_t at = 0; at < band.size(); ++lines) {
        size_t end = std::min(band.find(CrLf, at), band.size());
        std::string line = band.substr(at, end - at);
        EXPECT_LE(platform::Text_Width(line, waku->Font), waku->Width) << "\"" << line << "\" runs past the band";
        at = end + CrLf.size();
    }
    EXPECT_EQ(lines, 3u) << band;
}

TEST_P(Captions, EveryCaptionOfTheGameFitsItsControl) {
    // Texts that the game writes as it goes are checked where they are made: the battle and
    // scene messages (shown as a log and in pages), the band, the status and shop panels.
    const std::vector<std::string> changing = {"mess", "bunbun", "Bun", "Status_000(0)", "Status_000(1)", "Label2"};
    std::set<std::string> checked;
    check_all(*Form1, captions_set_later(), changing, checked);
    for (const char* name : {"Command9(0)", "Command9(3)", "Command2(0)", "Command2(1)", "Command3(0)", "Command3(1)",
                             "Command1", "MsdSpd(0)", "MsdSpd(1)", "MsdSpd(2)", "HPHard", "Opt_BGM", "Opt_SE",
                             "Label1(0)", "Label1(1)", "Label1(2)", "Label1(4)", "Now_Loading", "Fie_Status"})
        EXPECT_EQ(checked.count(name), 1u) << name << " was not measured";
}

TEST_P(Captions, TheFieldStatusColumnFitsWithTheWidestValues) {
    StatusRecord& h = Chara[0];
    for (int32_t big : {1, 999999999}) {
        h.Name = big == 1 ? "あ" : "ながいなまえです";  // the name box takes at most 8 characters
        h.Level = h.HP = h.MaxHP = h.WP = h.MaxWP = h.Ofe = h.Def = big;
        h.Exp = h.NextExp = h.Money = big;
        GameProgress.Steps = big;
        Draw_Field_Status();
        expect_fits(*Fie_Status, Fie_Status->Caption);
    }
}

TEST_P(Captions, TheStatusScreenWithEverySkillStaysInsideItsPanel) {
    StatusRecord& h = Chara[0];
    h.Name = "ながいなまえです";
    h.Level = 100;
    h.HP = h.MaxHP = h.WP = h.MaxWP = h.Ofe = h.Def = 999;
    h.OfeBonus = h.DefBonus = -999;
    h.Exp = h.NextExp = h.Money = 999999999;
    Status_Text(0);
    const Control& left = *Status_000[0];
    const Control& right = *Status_000[1];
    ASSERT_GE(std::count(right.Caption.begin(), right.Caption.end(), '\n'), 18) << "every skill she can learn is listed";
    for (Control* label : Status_000) {
        expect_at_own_size(*label, label->Caption);  // each label takes the size of its lines
        EXPECT_GE(label->Left, 0) << label->Name;
        EXPECT_GE(label->Top, 0) << label->Name;
        EXPECT_LE(label->Left + label->Width, Status->Width) << label->Name;
        EXPECT_LE(label->Top + label->Height, Status->Height) << label->Name << " runs off the panel";
    }
    EXPECT_LE(left.Left + left.Width, right.Left) << "the status lines and the skill list overlap";
}

TEST_P(Captions, EveryCaptionOfTheToolFitsItsControl) {
    tool::Build_Form2();
    std::set<std::string> checked;
    check_all(*tool::Form2, {}, {}, checked);
    for (const char* name : {"Command2(0)", "Command2(1)", "Command2(2)", "Command2(3)", "Command1(0)", "Command1(1)"})
        EXPECT_EQ(checked.count(name), 1u) << name << " was not measured";
}

// The tool's fields, their labels as long as the language writes them: every label and box
// inside its panel, none over another.
TEST_P(Captions, TheToolsFieldsStayInsideTheirPanelsApart) {
    tool::Build_Form2();
    for (const Control* panel : tool::Settei) {
        ASSERT_NE(panel, nullptr);
        const std::vector<Control*>& parts = panel->children;
        EXPECT_GT(parts.size(), 10u) << panel->Name;
        for (size_t i = 0; i < parts.size(); ++i) {
            const Control& a = *parts[i];
            if (!a.Visible) continue;
            const std::string what = panel->Name + " " + (a.Name.empty() ? "\"" + a.Caption + "\"" : a.Name);
            EXPECT_GE(a.Left, 0) << what;
            EXPECT_LE(a.Left + a.Width, panel->Width) << what << " runs past the panel";
            EXPECT_LE(a.Top + a.Height, panel->Height) << what;
            for (size_t j = i + 1; j < parts.size(); ++j) {
                const Control& b = *parts[j];
                bool apart = !b.Visible || a.Left + a.Width <= b.Left || b.Left + b.Width <= a.Left ||
                             a.Top + a.Height <= b.Top || b.Top + b.Height <= a.Top;
                EXPECT_TRUE(apart) << what << " and " << (b.Name.empty() ? "\"" + b.Caption + "\"" : b.Name)
                                   << " overlap";
            }
        }
    }
}

TEST_F(CaptionLanguages, CaptionsTooWideForTheirFontAreDrawnSmallerInTheSameFont) {
    // At the layout's size these are wider than their controls; the controls keep their size.
    struct Case { Control* control; std::string caption; };
    const Case cases[] = {
        {Command9[0], platform::Resource_String(181)},  // "とめる！！"
        {Command9[0], platform::Resource_String(111)},  // "これにする"
        {Form1->Find("MsdSpd(1)"), "そこそこ"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.control, nullptr);
        int width = c.control->Width, height = c.control->Height;
        c.control->Caption = c.caption;
        Caption_Layout l = platform::Layout_Caption(*c.control);
        EXPECT_GT(platform::Text_Width(c.caption, c.control->Font), l.box_w) << c.caption << " fits at its own size";
        EXPECT_LT(l.font.pixels(), c.control->Font.pixels()) << c.caption;
        ASSERT_EQ(l.lines.size(), 1u) << c.caption << " stays on one line";
        EXPECT_EQ(l.lines[0], c.caption);
        EXPECT_EQ(c.control->Width, width);
        EXPECT_EQ(c.control->Height, height);
        expect_fits(*c.control, c.caption);
    }
}

// A caption drawn smaller to fit stays readable: never below the smallest readable size, and
// plain where bold would fill the letters' holes; a label's last line break takes no room, so a
// label sized to its lines keeps its own size (the status screen's lines end with one).
TEST_F(CaptionLanguages, CaptionsDrawnSmallerStayReadable) {
    std::string error;
    ASSERT_TRUE(platform::Set_Language("en", error)) << error;
    const platform::FontSpec bold{"ＭＳ ゴシック", 11.25, true};  // 15 pixels
    auto layout = [&](Kind kind, const std::string& caption, int width, int height) {
        Control c(kind, nullptr, "c");
        c.Font = bold;
        c.WordWrap = false;
        c.Caption = caption;
        c.Resize(width, height);
        return platform::Layout_Caption(c);
    };
    const int wide = platform::Text_Width("Defence Money 0", bold), tall = platform::Line_Height(bold);
    struct Case {
        Kind kind;
        int width;
        int least, most;
        bool bold;
    };
    const Case cases[] = {
        {Kind::Label, wide, 15, 15, true},             // fits as it is
        {Kind::Label, wide * 14 / 15, 12, 14, true},   // a little smaller, still bold
        {Kind::Label, wide * 11 / 15, 10, 11, false},  // small enough to lose the bold
        {Kind::Label, wide / 3, 10, 10, false},        // too long for any size: no smaller than 10
        {Kind::Button, wide / 2, 10, 10, false},
    };
    for (const Case& c : cases) {
        platform::Caption_Layout l = layout(c.kind, "Defence Money 0", c.width, 2 * tall);
        SCOPED_TRACE(c.width);
        EXPECT_GE(l.font.pixels(), c.least);
        EXPECT_LE(l.font.pixels(), c.most);
        EXPECT_EQ(l.font.bold, c.bold);
    }
    platform::Caption_Layout lines = layout(Kind::Label, "LV: 1\r\nHP: 50\r\n", wide, 2 * tall);
    EXPECT_EQ(lines.font.pixels(), bold.pixels()) << "the last line break made the label shrink";
    EXPECT_TRUE(lines.font.bold);
    platform::Set_Language(platform::kJapanese, error);
}

TEST_P(Captions, EveryButtonOfTheMessageBoxesFitsIt) {
    std::set<std::string> checked;
    for (platform::MsgButtons kind : {platform::MsgButtons::Ok, platform::MsgButtons::YesNo})
        for (const std::unique_ptr<Control>& button : platform::Msg_Buttons(kind)) {
            expect_fits(*button, button->Caption);
            checked.insert(button->Name);
        }
    EXPECT_EQ(checked, (std::set<std::string>{"MsgBox.OK", "MsgBox.Yes", "MsgBox.No"}));
}

// The settings screen in every shipped language: its labels, tabs, options and buttons, every
// key and button the defaults give, the scale in use, the awaited key, every hint of the bottom
// line and its longest notices fit their controls at the screen's own size; a key name a player
// may choose besides fits as any caption does (smaller when it must).
TEST_F(CaptionLanguages, TheSettingsScreenFitsInEveryLanguage) {
    using platform::Tr;
    std::vector<std::string> names;  // every key and button the defaults give
    for (int i = 0; i < platform::Action_Count(); ++i) {
        const platform::ActionInfo& a = platform::Action_Info(platform::Action_At(i));
        names.insert(names.end(), {a.key, a.button});
    }
    const std::vector<std::string> chosen = {"Left Shift", "Right Ctrl", "Keypad 8", "Backspace", "Keypad Enter"};
    int measured = 0;
    for (const std::string& code : platform::Languages()) {
        SCOPED_TRACE(code);
        std::string error;
        ASSERT_TRUE(platform::Set_Language(code, error)) << error;
        platform::Reset_Settings_Screen();
        platform::Form& form = platform::Settings_Screen_Form();
        // The longest a notice gets: the longest names on either side.
        const std::string action = Tr("オートマップ"), other = Tr("キャンセル");
        const std::vector<std::string> notices = {
            platform::Fmt(Tr("{action}：{button}、入れかえ：{other}は{old}"),
                          {{"action", action}, {"button", "RightShoulder"}, {"other", other}, {"old", "LeftShoulder"}}),
            platform::Fmt(Tr("{key}はウィンドウ用。{action}は{old}のまま"),
                          {{"key", "F12"}, {"action", action}, {"old", "Left Shift"}}),
            platform::Fmt(Tr("名前のないキーです。{action}は{old}のまま"), {{"action", action}, {"old", "Left Shift"}}),
            platform::Fmt(Tr("{key}はもう{other}のキーです"), {{"key", "Left Shift"}, {"other", action}}),
            Tr("ボタンをはじめの設定にもどしました"),
        };
        for (Control* c : form.Layout_Order()) {
            bool captioned = c->kind == Kind::Button || c->kind == Kind::CheckBox || c->kind == Kind::OptionButton ||
                             c->kind == Kind::Label;
            if (!captioned) continue;
            const std::string& name = c->Name;
            bool binding =
                c->kind == Kind::Button && (name.starts_with("Settings.Key.") || name.starts_with("Settings.Pad."));
            if (binding) {  // its own default and the wait for a new one at its size, any other name fitting
                bool keys_page = name.starts_with("Settings.Key.");
                const platform::ActionInfo& a = platform::Action_Info(*platform::Action_Named(name.substr(13)));
                expect_at_own_size(*c, keys_page ? a.key : a.button);
                expect_at_own_size(*c, keys_page ? Tr("キーを押す") : Tr("ボタンを押す"));
                for (const std::string& v : names)
                    if (!v.empty()) expect_fits(*c, v);
                for (const std::string& v : chosen) expect_fits(*c, v);
            } else if (name == "Settings.Message") {
                for (const std::string& hint : platform::Settings_Screen_Hints()) expect_at_own_size(*c, hint);
                for (const std::string& n : notices) expect_at_own_size(*c, n);
            } else if (name == "Settings.Scale(0)") {
                for (int scale = 1; scale <= 4; ++scale)
                    expect_at_own_size(*c, Tr("自動") + "(" + std::to_string(scale) + ")");
            } else if (name == "Settings.MusicValue" || name == "Settings.EffectsValue") {
                expect_at_own_size(*c, "100 %");
            } else if (!c->Caption.empty()) {
                expect_at_own_size(*c, c->Caption);
            }
            ++measured;
        }
    }
    EXPECT_GT(measured, 2 * 60) << "every control of the three pages, in each language";
    std::string error;
    platform::Set_Language(platform::kJapanese, error);
    platform::Reset_Settings_Screen();
}

TEST(WrapText, LinesBreakAnywhereButInsideANumber) {
    std::string error;
    ASSERT_TRUE(platform::Init_Fonts(error)) << error;
    const platform::FontSpec font;  // the window's font
    auto w = [&](const std::string& s) { return platform::Text_Width(s, font); };
    struct Case { std::string text; int width; bool wrap; std::vector<std::string> lines; };
    const Case cases[] = {
        {"あいう1234え", w("あいう12"), true, {"あいう", "1234え"}},
        {"あいう-12え", w("あいう-1"), true, {"あいう", "-12え"}},
        {"おかね 35えん", w("おかね 3"), true, {"おかね ", "35えん"}},
        {"あいう12えお", w("あいう12"), true, {"あいう12", "えお"}},
        {"123456789", w("1234"), true, {"1234", "5678", "9"}},  // longer than a line: it must break
        {"あいうえお", w("あい"), true, {"あい", "うえ", "お"}},
        {"あ\r\nい\r\n", w("あいう"), true, {"あ", "い", ""}},
        {"あいうえお", w("あ"), false, {"あいうえお"}},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::Wrap_Text(c.text, font, c.width, c.wrap), c.lines) << c.text;
}
