// The settings screen's input and what its controls do.  It sees every event before the game
// (the pump's input filter): F1, the Guide button or the right mouse button open it; while it
// is open it hands keys and clicks to its own window, and keeps for itself F1 (which closes
// it), Tab (the next page) and the wait for a new key or button.  The game gets only the
// releases of keys it saw go down, so no key stays held in it, and the window's own events.
#include "platform/settings/settings_screen.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "platform/clock.h"
#include "platform/forms/events.h"
#include "platform/forms/focus.h"
#include "platform/forms/pad.h"
#include "platform/language.h"
#include "platform/media/media.h"
#include "platform/resources.h"
#include "platform/settings/key_bindings.h"
#include "platform/settings/settings_screen_parts.h"
#include "platform/settings/settings_state.h"

namespace platform {

namespace settings_screen {

namespace {

State g_state;
int g_test_wave = 0;                 // the effect played when the effects volume changes
bool g_effects_allowed = true;       // false when the effects are off for the whole run
std::set<int64_t> g_taken;           // presses the screen took: their releases are its own too
std::map<int64_t, int> g_game_down;  // presses the game got and no release yet -> their key code
bool g_save_failed = false;          // closing could not write the file once already
uint64_t g_notices = 0;              // notices made so far

int64_t identity(const InputEvent& e) {
    if (e.pad >= 0) return -1000 - e.pad;
    if (e.sym) return e.sym;
    return -1 - int64_t(e.key);
}

void changed() { ++g_state.revision; }

void notice(const std::string& text, bool refused) {
    ++g_notices;
    g_state.message = text;
    g_state.refused = refused;
}

// Awaits a new key or button (or nothing more): while a button is awaited, every button
// reports itself, bound or not.
void await_input(Capture what) {
    g_state.capture = what;
    Pad_Report_Every_Button(what == Capture::Button);
}

std::string label_of(Action a) { return Tr(Action_Info(a).label); }

// The first row of the page takes the focus: at its chosen option, if it has options.
void focus_first_row() {
    const std::vector<Control*>& stops = Screen().rows[size_t(g_state.page)].front().stops;
    Control* first = stops.front();
    for (Control* c : stops)
        if (c->Value) first = c;
    first->Set_Focus();
}

// The language "auto" speaks: the desktop's; Japanese where there is no desktop (the headless
// runs speak Japanese unless told otherwise, whatever the machine's language).
std::string auto_language() {
    if (Host().headless()) return kJapanese;
    return Language_From_Environment(
        [](const char* name) {
            const char* value = std::getenv(name);
            return std::string(value ? value : "");
        },
        Languages());
}

// ------------------------------------------------------------ opening and closing

void open_screen() {
    g_state.open = true;
    await_input(Capture::None);
    notice("", false);
    g_save_failed = false;
    Hold_Game_Clock(true);
    Form& form = *Screen().form;
    if (!form.focus || !Can_Take_Focus(*form.focus)) focus_first_row();
    Refresh();
    changed();
}

void shut() {
    g_state.open = false;
    await_input(Capture::None);
    Hold_Game_Clock(false);
    changed();
}

// The window is closing (its close button, or "quit"): the settings are written as closing
// the screen writes them, and the game goes on to close as it always does.  A file that
// cannot be written is said on stderr; it keeps nobody in the game.
void close_for_the_window() {
    std::string error;
    if (!Save_Settings(error)) std::fprintf(stderr, "veldran: the settings are not saved: %s\n", error.c_str());
    shut();
}

// ------------------------------------------------------------ new keys and buttons

void bind_key(Action a, KeyId key) {
    std::string label = label_of(a), name = Key_Name(key);
    HostSettings s = Settings();
    Action taken = a;
    std::string old = Key_Name(s.key(a));
    if (Key_Reserved(key)) {
        notice(Fmt(Tr("{key}はウィンドウ用。{action}は{old}のまま"), {{"key", name}, {"action", label}, {"old", old}}),
               true);
    } else if (name.empty() || Key_Named(name) != key) {
        notice(Fmt(Tr("名前のないキーです。{action}は{old}のまま"), {{"action", label}, {"old", old}}), true);
    } else if (!Bind_Key(s, a, key, taken)) {
        notice(Fmt(Tr("{key}はもう{other}のキーです"), {{"key", name}, {"other", label_of(taken)}}), true);
    } else {
        Change_Settings(s);
        notice(Fmt(Tr("{action}：{key}"), {{"action", label}, {"key", name}}), false);
    }
}

// Every button of a pad plays an action as it comes, so a button another action has is not
// refused as a key would be: the two actions trade their buttons, and the line says so.
void bind_button(Action a, PadId button) {
    HostSettings s = Settings();
    Action taken = a;
    std::string label = label_of(a), name = Button_Name(button);
    if (Bind_Button(s, a, button, taken)) {
        Change_Settings(s);
        notice(Fmt(Tr("{action}：{button}"), {{"action", label}, {"button", name}}), false);
        return;
    }
    PadId mine = s.button(a);
    s.button(taken) = mine;
    s.button(a) = button;
    Change_Settings(s);
    std::string other = label_of(taken);
    notice(mine == kNoButton ? Fmt(Tr("{action}：{button}、入れかえ：{other}はなし"),
                                   {{"action", label}, {"button", name}, {"other", other}})
                             : Fmt(Tr("{action}：{button}、入れかえ：{other}は{old}"),
                                   {{"action", label}, {"button", name}, {"other", other}, {"old", Button_Name(mine)}}),
           true);
}

// While a new key or button is awaited: a key on the keys page, a button on the controller
// page; anything else (F1 among the keys) leaves the binding as it was.
void capture_input(const InputEvent& e) {
    Action a = g_state.captured;
    bool want_key = g_state.capture == Capture::Key;
    await_input(Capture::None);
    bool is_key = e.pad < 0 && e.sym != 0;
    if (want_key && is_key && e.sym != Key_Of_Code(keys::F1)) return bind_key(a, e.sym);
    if (!want_key && e.pad >= 0) return bind_button(a, e.pad);
    std::string old = want_key ? Key_Name(Settings().key(a)) : Button_Name(Settings().button(a));
    notice(Fmt(Tr("{action}は{old}のまま"), {{"action", label_of(a)}, {"old", old}}), false);
}

// ------------------------------------------------------------ input

// The screen's own keys are the game's codes of them (so the player's bindings and the
// controller work), and the keys themselves (the arrows, Enter, Escape) whatever they play.
int screen_code(const InputEvent& e) {
    static const int kOwn[] = {keys::Up, keys::Down, keys::Left, keys::Right, keys::Enter, keys::Space,
                               keys::Escape, keys::Tab, keys::F1};
    for (int c : kOwn)
        if (e.key == c) return c;
    return e.sym ? Natural_Code(e.sym) : 0;
}

bool on_a_tab(const Control* c) {
    for (const Control* tab : Screen().tabs)
        if (c == tab) return true;
    return false;
}

// Hands an event to the screen's window.  A click beside every control keeps the focus where
// it was, and so does closing (Escape presses "close"): the screen opens again where the
// player left it.  A notice goes once the focus moves on (unless the event made a new one).
void route(const InputEvent& e) {
    Form& form = *Screen().form;
    Control* was = form.focus;
    uint64_t notices = g_notices;
    Route_Input(form, e);
    if (!g_state.open || !form.focus || !Can_Take_Focus(*form.focus)) form.focus = was;
    if (form.focus != was && g_notices == notices && g_state.capture == Capture::None) notice("", false);
}

void key_down(const InputEvent& e) {
    if (g_state.capture != Capture::None) {
        if (!e.repeat) capture_input(e);
        return;
    }
    InputEvent own = e;
    own.key = screen_code(e);
    const bool press = !e.repeat;
    if (press && own.key == keys::F1) return Close_Screen();
    if (press && own.key == keys::Tab) {  // the next page (Shift: the one before), at its first row
        int step = (e.shift & kShiftMask) ? 2 : 1;
        Show_Page(Page((int(g_state.page) + step) % 3));
        focus_first_row();
        notice("", false);
        return;
    }
    if (press && (own.key == keys::Enter || own.key == keys::Space) && on_a_tab(Screen().form->focus)) {
        focus_first_row();  // into the page
        return;
    }
    route(own);
}

bool closed_input(const InputEvent& e, int64_t id, bool repeat) {
    using T = InputEvent::Type;
    if (e.type == T::KeyDown && e.key == keys::F1) {
        if (!repeat) open_screen();
        g_taken.insert(id);
        return true;
    }
    if ((e.type == T::MouseDown || e.type == T::MouseUp) && e.button != 1) {
        if (e.type == T::MouseDown) open_screen();
        return true;
    }
    if (e.type == T::KeyDown && e.key) g_game_down[id] = e.key;
    return false;
}

// A release: the screen's own when it took the press; the game's, as the key it pressed,
// when the game got the press (also while the screen is open, so nothing stays held there).
bool release(const InputEvent& e, int64_t id) {
    if (g_taken.erase(id)) {
        if (g_state.open) route(e);  // the screen's window lets go of it too
        return true;
    }
    auto it = g_game_down.find(id);
    if (it == g_game_down.end()) return g_state.open;
    int code = it->second;
    g_game_down.erase(it);
    if (code == e.key) return false;
    InputEvent as_pressed = e;  // its binding changed meanwhile
    as_pressed.key = code;
    Route_Input(as_pressed);
    return true;
}

bool open_input(const InputEvent& e, int64_t id) {
    using T = InputEvent::Type;
    switch (e.type) {
    case T::KeyDown:
        if (!e.repeat) g_taken.insert(id);
        key_down(e);
        break;
    case T::MouseDown:
        if (e.button != 1) Close_Screen();
        else if (g_state.capture == Capture::None) route(e);
        break;
    case T::MouseUp:
        if (e.button != 1) break;
        if (g_state.capture != Capture::None) {  // a click while a key is awaited leaves it as it was
            await_input(Capture::None);
            notice("", false);
        } else {
            route(e);
        }
        break;
    case T::Wheel: route(e); break;
    case T::Quit: close_for_the_window(); return false;  // the window's: closing it still ends the game
    case T::Resized: return false;                       // a resize still snaps back
    default: return true;
    }
    if (g_state.open) Refresh();
    changed();
    return true;
}

}  // namespace

State& Now() { return g_state; }

// ------------------------------------------------------------ what the controls do

void Choose_Scale(int scale) {
    HostSettings s = Settings();
    s.scale = scale;
    Change_Settings(s);
}

void Set_Fullscreen(bool on) {
    HostSettings s = Settings();
    s.fullscreen = on;
    Change_Settings(s);
}

void Set_Volume(bool music, int volume) {
    HostSettings s = Settings();
    (music ? s.music_volume : s.effects_volume) = volume;
    Change_Settings(s);
    if (!music) Play_Test_Sound();
}

void Play_Test_Sound() {
    if (g_effects_allowed && g_test_wave) Play_Wave(Resource_Wave(g_test_wave));
}

// Takes effect at once: every text of the game and of this screen is in the new language.
void Choose_Language(const std::string& code) {
    std::string error;
    if (!Set_Language(code == "auto" ? auto_language() : code, error)) {
        notice(error, true);
        return;
    }
    HostSettings s = Settings();
    s.language = code;
    Change_Settings(s);
    notice("", false);
}

void Await(Action action, Capture what) {
    g_state.captured = action;
    await_input(what);
    notice("", false);
}

void Restore_Defaults() {
    HostSettings s = Settings();
    bool keys_page = g_state.page == Page::Keys;
    if (keys_page) Default_Keys(s);
    else Default_Pad(s);
    Change_Settings(s);
    notice(keys_page ? Tr("キーをはじめの設定にもどしました") : Tr("ボタンをはじめの設定にもどしました"), false);
}

void Close_Screen() {
    std::string error;
    if (!Save_Settings(error)) {
        std::fprintf(stderr, "veldran: the settings are not saved: %s\n", error.c_str());
        if (!g_save_failed) {  // say so once on the screen; closing again closes
            g_save_failed = true;
            notice(Fmt(Tr("保存できません：{error}"), {{"error", error}}), true);
            changed();
            return;
        }
    }
    shut();
}

// "quit": the window's close, the same way the pump hands it to the game.
void Quit_Game() {
    close_for_the_window();
    InputEvent quit;
    quit.type = InputEvent::Type::Quit;
    Route_Input(quit);
}

}  // namespace settings_screen

using namespace settings_screen;

void Install_Settings_Screen(int test_wave, bool effects_allowed) {
    g_test_wave = test_wave;
    g_effects_allowed = effects_allowed;
    Set_Input_Filter(Settings_Screen_Input);
    // Drawn as the settings are when it is drawn: the whole screen may have changed by Alt+Enter.
    Set_Window_Overlay({[] { return g_state.open; }, [] { return g_state.revision + Settings_Changes(); },
                        [](Surface& out) {
                            Refresh();
                            Draw_Form_Controls(out, *Screen().form);
                        }});
}

void Reset_Settings_Screen() {
    if (g_state.open) Hold_Game_Clock(false);
    g_state = State();
    Pad_Report_Every_Button(false);
    g_taken.clear();
    g_game_down.clear();
    g_save_failed = false;
    Forget_Screen();
}

bool Settings_Screen_Input(const InputEvent& e) {
    int64_t id = identity(e);
    if (e.type == InputEvent::Type::KeyUp) return release(e, id);
    return g_state.open ? open_input(e, id) : closed_input(e, id, e.repeat);
}

SettingsScreenState Settings_Screen() {
    Controls& s = Screen();
    SettingsScreenState st;
    st.open = g_state.open;
    st.page = g_state.page;
    st.capture = g_state.capture;
    st.message = g_state.message;
    st.hint = Hint();
    const Control* focus = s.form->focus;
    const std::vector<Row>& rows = s.rows[size_t(g_state.page)];
    std::vector<Control*> buttons = Buttons_Row(g_state.page);
    for (int p = 0; p < 3; ++p)
        if (focus == s.tabs[size_t(p)]) {
            st.row = 0;
            st.column = p;
        }
    for (size_t r = 0; r < rows.size(); ++r)
        for (const Control* c : rows[r].stops)
            if (c == focus) st.row = int(r) + 1;
    for (size_t b = 0; b < buttons.size(); ++b)
        if (buttons[b] == focus) {
            st.row = int(rows.size()) + 1;
            st.column = int(b);
        }
    return st;
}

int Settings_Screen_Rows(Page page) { return int(Screen().rows[size_t(page)].size()) + 1; }

Form& Settings_Screen_Form() { return *Screen().form; }

std::vector<std::string> Settings_Screen_Hints() {
    State saved = g_state;
    Controls& s = Screen();
    Control* focus = s.form->focus;
    std::vector<std::string> hints;
    std::vector<Control*> places = {s.tabs[0],
                                    s.scale[0],
                                    s.fullscreen,
                                    s.music,
                                    s.effects,
                                    s.quit,
                                    s.close,
                                    s.rows[size_t(Page::Keys)][0].stops[0],
                                    s.rows[size_t(Page::Pad)][0].stops[0]};
    for (Control* c : places) {
        s.form->focus = c;
        hints.push_back(Hint());
    }
    for (Capture capture : {Capture::Key, Capture::Button}) {
        g_state.capture = capture;
        hints.push_back(Hint());
    }
    g_state = saved;
    s.form->focus = focus;
    return hints;
}

}  // namespace platform
