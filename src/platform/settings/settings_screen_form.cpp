// The settings screen's window: where each control of its three pages lies, what it shows, and
// what the bottom line says where the focus is.  Every row's controls stand where the arrows
// of the forms toolkit find them: the values of the window page in one column, the bindings
// in two, the tabs above and "close" below both, and "quit" and "defaults" out of the column,
// so Down never lands on them.
#include <algorithm>
#include <string>

#include "platform/backend.h"
#include "platform/forms/caption.h"
#include "platform/language.h"
#include "platform/settings/settings_screen_parts.h"
#include "platform/settings/settings_state.h"
#include "platform/text.h"

namespace platform::settings_screen {

namespace {

std::unique_ptr<Controls> g_screen;  // the window, made on first use

constexpr Colour kPanelBlue = Rgb(0, 0, 64);  // the options panel's and the message window's blue
constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kBlack = Rgb(0, 0, 0);
constexpr Colour kDim = Rgb(150, 150, 190);     // the hints
constexpr Colour kRefusal = Rgb(255, 224, 96);  // a refused key, a failed save

// Places in the window picture (the controls sit on the panel).
constexpr int kPanelX = 6, kPanelY = 3, kPanelW = 341, kPanelH = 255;
constexpr int kRight = kPanelX + kPanelW - 6;  // where the rows end
constexpr int kTabsY = 22;
constexpr int kListTop = 42;
constexpr int kValueRowHeight = 22;    // the window page has room to spare: larger targets
constexpr int kBindingRowHeight = 20;  // fifteen actions in two columns
constexpr int kValueX = 170;           // where a value starts on the window page
constexpr int kMessageY = 204;         // two lines between the rows and the buttons
constexpr int kButtonsY = 232;

// The option buttons' groups.
constexpr int kTabsGroup = 0, kScaleGroup = 1, kLanguageGroup = 2;

constexpr int kVolumeStep = 10;

FontSpec screen_font(bool bold = false) {  // 12 px
    FontSpec f;
    f.points = 9;
    f.bold = bold;
    return f;
}

Control* add(Kind kind, const std::string& name, int x, int y, int w, int h) {
    Controls& s = *g_screen;
    Control* c = s.form->Add(kind, s.panel, name);
    c->Move(x - kPanelX, y - kPanelY, w, h);
    c->Font = screen_font();
    if (kind != Kind::Button && kind != Kind::ScrollBar) {
        c->BackColor = kPanelBlue;
        c->ForeColor = kWhite;
    }
    return c;
}

Control* fixed(Control* c, const char* japanese) {
    Set_Fixed_Caption(*c, japanese);
    return c;
}

Control* label(const std::string& name, int x, int y, int w, const char* japanese) {
    return fixed(add(Kind::Label, name, x, y, w, 13), japanese);
}

Control* option(const std::string& name, int group, int x, int y, int w) {
    Control* c = add(Kind::OptionButton, name, x, y, w, 16);
    c->Group = group;
    return c;
}

void build_frame(Controls& s) {
    s.form = std::make_unique<Form>("Settings", kPictureWidth, kPictureHeight);
    s.form->Font = screen_font();
    Control* shadow = s.form->Add(Kind::Picture, nullptr, "Settings.Shadow");
    shadow->BackColor = kBlack;
    shadow->Move(kPanelX + 3, kPanelY + 3, kPanelW, kPanelH);
    s.panel = s.form->Add(Kind::Picture, nullptr, "Settings.Panel");
    s.panel->BackColor = kPanelBlue;
    s.panel->Move(kPanelX, kPanelY, kPanelW, kPanelH);
    s.panel->ArrowsWrap = false;  // Down on the last row stays there, as Up on the tabs does
    label("Settings.Title", kPanelX + 8, kPanelY + 4, 150, Tr_Noop("設定"))->Font = screen_font(true);
    const char* const names[] = {Tr_Noop("画面と音"), Tr_Noop("キー"), Tr_Noop("コントローラ")};
    const int lefts[] = {20, 134, 228}, widths[] = {110, 90, 98};
    for (int p = 0; p < 3; ++p) {
        Control* tab = fixed(
            option("Settings.Page(" + std::to_string(p) + ")", kTabsGroup, lefts[p], kTabsY, widths[p]), names[p]);
        tab->on_click = [p] { Show_Page(Page(p)); };
        s.tabs[size_t(p)] = tab;
    }
}

int value_row_y(int row) { return kListTop + (row - 1) * kValueRowHeight; }

// The window page: scale, whole screen, the two volumes, the language.
void build_window_page(Controls& s) {
    std::vector<Row>& rows = s.rows[size_t(Page::Window)];
    Row scale;
    scale.all.push_back(label("Settings.ScaleLabel", 18, value_row_y(1) + 5, 140, Tr_Noop("倍率")));
    for (int i = 0; i <= 4; ++i) {  // auto, then 1 to 4
        Control* c = option("Settings.Scale(" + std::to_string(i) + ")", kScaleGroup, i == 0 ? kValueX : 206 + 26 * i,
                            value_row_y(1) + 3, i == 0 ? 60 : 24);
        if (i > 0) c->Caption = std::to_string(i);
        c->on_click = [i] { Choose_Scale(i); };
        s.scale.push_back(c);
        scale.stops.push_back(c);
        scale.all.push_back(c);
    }
    rows.push_back(scale);

    s.fullscreen = fixed(add(Kind::CheckBox, "Settings.Fullscreen", 16, value_row_y(2) + 3, kRight - 16, 16),
                         Tr_Noop("全画面で表示"));
    s.fullscreen->on_click = [] { Set_Fullscreen(g_screen->fullscreen->Value != 0); };
    rows.push_back({{s.fullscreen}, {s.fullscreen}});

    for (bool music : {true, false}) {
        int y = value_row_y(music ? 3 : 4);
        Control* name = label(music ? "Settings.MusicLabel" : "Settings.EffectsLabel", 18, y + 5, 140,
                              music ? Tr_Noop("BGMの音量") : Tr_Noop("効果音の音量"));
        Control* bar = add(Kind::ScrollBar, music ? "Settings.Music" : "Settings.Effects", kValueX, y + 3, 124, 16);
        bar->Max = 100;
        bar->SmallChange = kVolumeStep;
        bar->LargeChange = 3 * kVolumeStep;
        bar->on_change = [bar, music] { Set_Volume(music, bar->Value); };
        Control* value = add(Kind::Label, music ? "Settings.MusicValue" : "Settings.EffectsValue", 298, y + 5, 37, 13);
        (music ? s.music : s.effects) = bar;
        (music ? s.music_value : s.effects_value) = value;
        rows.push_back({{bar}, {name, bar, value}});
    }
    // Enter on the effects volume plays the test sound again.
    s.effects->on_key_down = [](int key, int) {
        if (key == keys::Enter || key == keys::Space) Play_Test_Sound();
    };

    Row language;
    language.all.push_back(label("Settings.LanguageLabel", 18, value_row_y(5) + 5, 140, Tr_Noop("言語")));
    s.language_codes = Languages();
    s.language_codes.emplace_back("auto");
    for (size_t i = 0; i < s.language_codes.size(); ++i) {
        const std::string code = s.language_codes[i];
        Control* c =
            option("Settings.Language(" + std::to_string(i) + ")", kLanguageGroup, kValueX, value_row_y(5) + 3, 40);
        if (code == "auto") Set_Fixed_Caption(*c, Tr_Noop("自動"));
        else c->Caption = Language_Name(code);
        c->on_click = [code] { Choose_Language(code); };
        s.languages.push_back(c);
        language.stops.push_back(c);
        language.all.push_back(c);
    }
    rows.push_back(language);
    Lay_Out_Languages();
}

// The keys page and the controller page: a label and a button for each action, in two columns.
void build_binding_page(Controls& s, Page page) {
    std::vector<Action> actions;
    for (int i = 0; i < Action_Count(); ++i)
        if (page == Page::Pad || Action_Info(Action_At(i)).on_keys) actions.push_back(Action_At(i));
    const size_t half = (actions.size() + 1) / 2;
    for (size_t i = 0; i < actions.size(); ++i) {
        Action a = actions[i];
        bool left = i < half;
        int y = kListTop + int(left ? i : i - half) * kBindingRowHeight;
        std::string name = std::string(page == Page::Keys ? "Settings.Key." : "Settings.Pad.") + Action_Info(a).name;
        Control* text = label(name + ".Label", left ? 16 : 178, y + 4, 72, Action_Info(a).label);
        Control* value = add(Kind::Button, name, left ? 92 : 252, y + 1, left ? 78 : 86, 18);
        Capture what = page == Page::Keys ? Capture::Key : Capture::Button;
        value->on_click = [a, what] { Await(a, what); };
        text->on_click = [value] { Click_Control(*value); };  // the action's name is part of its target
        Row row{{value}, {text, value}, a};
        s.rows[size_t(page)].push_back(row);
    }
}

void build_buttons(Controls& s) {
    s.quit = fixed(add(Kind::Button, "Settings.Quit", 24, kButtonsY, 60, 16), Tr_Noop("終了"));
    s.quit->on_click = Quit_Game;
    s.defaults = fixed(add(Kind::Button, "Settings.Defaults", 24, kButtonsY, 60, 16), Tr_Noop("初期設定"));
    s.defaults->on_click = Restore_Defaults;
    s.close = add(Kind::Button, "Settings.Close", 233, kButtonsY, 96, 16);
    s.close->Caption = Tr_Ctx("settings", "閉じる");  // in its own context: Refresh redoes it
    s.close->Cancel = true;                           // Escape closes, as a controller's B does
    s.close->on_click = Close_Screen;
    s.message = add(Kind::Label, "Settings.Message", kPanelX + 6, kMessageY, kPanelW - 12, 26);
}

std::string key_text(const Row& row, Page page) {
    const State& st = Now();
    if (st.capture != Capture::None && st.captured == row.action)
        return page == Page::Keys ? Tr("キーを押す") : Tr("ボタンを押す");
    const HostSettings& s = Settings();
    std::string name = page == Page::Keys ? Key_Name(s.key(row.action)) : Button_Name(s.button(row.action));
    return name.empty() ? "-" : name;
}

bool is_tab(const Control* c) {
    const Controls& s = *g_screen;
    return std::find(s.tabs.begin(), s.tabs.end(), c) != s.tabs.end();
}

bool on_binding_page(const Control* c, Page& page) {
    for (Page p : {Page::Keys, Page::Pad})
        for (const Row& row : g_screen->rows[size_t(p)])
            if (row.stops.front() == c) {
                page = p;
                return true;
            }
    return false;
}

}  // namespace

Controls& Screen() {
    static bool follows_the_language = false;  // once a run: the window is made anew for every test
    if (!follows_the_language) {
        follows_the_language = true;
        On_Language_Change([] {
            if (!g_screen) return;
            Redo_Fixed_Captions(*g_screen->form);
            Lay_Out_Languages();
            Refresh();
            ++Now().revision;
        });
    }
    if (!g_screen) {
        g_screen = std::make_unique<Controls>();
        build_frame(*g_screen);
        build_window_page(*g_screen);
        build_binding_page(*g_screen, Page::Keys);
        build_binding_page(*g_screen, Page::Pad);
        build_buttons(*g_screen);
        Show_Page(Page::Window);
        g_screen->scale.front()->Set_Focus();
        Refresh();
    }
    return *g_screen;
}

void Forget_Screen() { g_screen.reset(); }

void Show_Page(Page page) {
    Controls& s = Screen();
    Now().page = page;
    for (int p = 0; p < 3; ++p) {
        s.tabs[size_t(p)]->Value = int(page) == p ? 1 : 0;
        for (const Row& row : s.rows[size_t(p)])
            for (Control* c : row.all) c->Visible = int(page) == p;
    }
    s.quit->Visible = page == Page::Window;
    s.defaults->Visible = page != Page::Window;
    ++Now().revision;
}

std::vector<Control*> Buttons_Row(Page page) {
    Controls& s = Screen();
    return {page == Page::Window ? s.quit : s.defaults, s.close};
}

void Lay_Out_Languages() {
    Controls& s = Screen();
    int x = kValueX, y = value_row_y(5) + 3;
    for (Control* c : s.languages) {
        int w = kMarkedCaptionLeft + Text_Width(c->Caption, c->Font) + 4;
        if (x > kValueX && x + w > kRight) {  // a language more than the line holds: the next line
            x = kValueX;
            y += 18;
        }
        c->Move(x - kPanelX, y - kPanelY, w, 16);
        x += w + 2;
    }
}

void Refresh() {
    Controls& s = Screen();
    const HostSettings& now = Settings();
    const int in_use = Host().window_scale();  // the scale that fits, when the host has a desktop
    s.scale[0]->Caption = Tr("自動") + (now.scale == 0 && in_use > 0 ? "(" + std::to_string(in_use) + ")" : "");
    for (size_t i = 0; i < s.scale.size(); ++i) s.scale[i]->Value = int(i) == now.scale ? 1 : 0;
    s.fullscreen->Value = now.fullscreen ? 1 : 0;
    s.music->Value = now.music_volume;
    s.effects->Value = now.effects_volume;
    s.music_value->Caption = std::to_string(now.music_volume) + " %";
    s.effects_value->Caption = std::to_string(now.effects_volume) + " %";
    for (size_t i = 0; i < s.languages.size(); ++i) s.languages[i]->Value = s.language_codes[i] == now.language ? 1 : 0;
    for (Page p : {Page::Keys, Page::Pad})
        for (const Row& row : s.rows[size_t(p)]) row.stops.front()->Caption = key_text(row, p);
    s.close->Caption = Tr_Ctx("settings", "閉じる");
    const State& st = Now();
    bool notice = !st.message.empty() && st.capture == Capture::None;
    s.message->Caption = notice ? st.message : Hint();
    s.message->ForeColor = notice && st.refused ? kRefusal : kDim;
}

std::string Hint() {
    const State& st = Now();
    if (st.capture == Capture::Key) return Tr("新しいキーを押す（F1でそのまま）");
    if (st.capture == Capture::Button) return Tr("新しいボタンを押す（キーでそのまま）");
    const Controls& s = *g_screen;
    const Control* focus = s.form->focus;  // may be none
    Page binding_page = Page::Keys;
    if (is_tab(focus)) return Tr("←→ ページ　Enter/↓ 中へ　Esc/F1 閉じる");
    if (focus == s.quit) return Tr("Enter: ゲームを終わる（ウィンドウを閉じるのと同じ）");
    if (focus == s.close || focus == s.defaults) return Tr("Esc/F1: 閉じて保存する");
    if (focus == s.effects) return Tr("←→ 変える（試しの音が鳴る）");
    if (focus == s.fullscreen) return Tr("Enter: 切りかえる");
    if (on_binding_page(focus, binding_page))
        return binding_page == Page::Keys ? Tr("Enter/クリック: 新しいキーを決める")
                                          : Tr("Enter/クリック: 新しいボタンを決める");
    return Tr("←→ 変える");
}

}  // namespace platform::settings_screen
