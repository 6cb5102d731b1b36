// The settings screen's state and input.  It sees every event before the game (the pump's
// input filter): F1, the Guide button or the right mouse button open it; while it is open it
// takes everything but the releases of keys the game saw go down, so no key stays held in the
// game, and the window's own events.
#include "platform/settings/settings_screen.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "platform/clock.h"
#include "platform/forms/events.h"
#include "platform/forms/forms.h"
#include "platform/forms/pad.h"
#include "platform/settings/key_bindings.h"
#include "platform/media/media.h"
#include "platform/resources.h"
#include "platform/settings/settings_screen_layout.h"
#include "platform/settings/settings_state.h"

namespace platform {

namespace settings_layout {

std::vector<Row> Rows(Page page) {
    std::vector<Row> rows;
    if (page == Page::Window) {
        rows = {{Item::Scale}, {Item::Fullscreen}, {Item::MusicVolume}, {Item::EffectsVolume}};
    } else {
        for (int i = 0; i < kActionCount; ++i)
            if (page == Page::Pad || Action_Info(Action_At(i)).on_keys) rows.push_back({Item::Binding, Action_At(i)});
    }
    rows.push_back({Item::Buttons});
    return rows;
}

std::vector<Button> Buttons(Page page) {
    if (page == Page::Window) return {Button::Quit, Button::Close};
    return {Button::Defaults, Button::Close};
}

const char* Button_Caption(Button b) {
    switch (b) {
    case Button::Defaults: return "defaults";
    case Button::Close: return "close";
    case Button::Quit: return "quit";
    }
    return "";
}

}  // namespace settings_layout

namespace {

using namespace settings_layout;

SettingsScreenState g_state;
int g_test_wave = 0;                 // the effect played when the effects volume changes
bool g_effects_allowed = true;       // false when the effects are off for the whole run
std::set<int64_t> g_taken;           // presses the screen took: their releases are its own too
std::map<int64_t, int> g_game_down;  // presses the game got and no release yet -> their key code
bool g_save_failed = false;          // closing could not write the file once already

constexpr int kScales[] = {0, 1, 2, 3, 4};  // auto, then 1..4
constexpr int kVolumeStep = 10;

int64_t identity(const InputEvent& e) {
    if (e.pad >= 0) return -1000 - e.pad;
    if (e.sym) return e.sym;
    return -1 - int64_t(e.key);
}

void changed() { ++g_state.revision; }

// Awaits a new key or button (or nothing more): while a button is awaited, every button
// reports itself, bound or not.
void await(Capture what) {
    g_state.capture = what;
    Pad_Report_Every_Button(what == Capture::Button);
}

Row current_row() {
    std::vector<Row> rows = Rows(g_state.page);
    if (g_state.row < 1 || g_state.row > int(rows.size())) return {Item::Buttons};
    return rows[size_t(g_state.row - 1)];
}

void notice(const std::string& text, bool refused) {
    g_state.message = text;
    g_state.refused = refused;
}

void test_sound() {
    if (g_effects_allowed && g_test_wave) Play_Wave(Resource_Wave(g_test_wave));
}

// ------------------------------------------------------------ opening and closing

void open_screen() {
    g_state.open = true;
    await(Capture::None);
    if (g_state.row < 1) g_state.row = 1;
    notice("", false);
    g_save_failed = false;
    Hold_Game_Clock(true);
    changed();
}

void shut() {
    g_state.open = false;
    await(Capture::None);
    Hold_Game_Clock(false);
    changed();
}

void close_screen() {
    std::string error;
    if (!Save_Settings(error)) {
        std::fprintf(stderr, "veldran: the settings are not saved: %s\n", error.c_str());
        if (!g_save_failed) {  // say so once on the screen; closing again closes
            g_save_failed = true;
            notice("not saved: " + error, true);
            changed();
            return;
        }
    }
    shut();
}

// The window is closing (its close button, or "quit"): the settings are written as closing
// the screen writes them, and the game goes on to close as it always does.  A file that
// cannot be written is said on stderr; it keeps nobody in the game.
void close_for_the_window() {
    std::string error;
    if (!Save_Settings(error)) std::fprintf(stderr, "veldran: the settings are not saved: %s\n", error.c_str());
    shut();
}

// "quit": the window's close, the same way the pump hands it to the game.
void quit_game() {
    close_for_the_window();
    InputEvent quit;
    quit.type = InputEvent::Type::Quit;
    Route_Input(quit);
}

// ------------------------------------------------------------ changing settings

void step_value(Item item, int direction) {
    HostSettings s = Settings();
    if (item == Item::Scale) {
        int at = 0;
        for (int i = 0; i < 5; ++i)
            if (kScales[i] == s.scale) at = i;
        at = std::clamp(at + direction, 0, 4);
        s.scale = kScales[at];
    } else if (item == Item::Fullscreen) {
        s.fullscreen = !s.fullscreen;
    } else if (item == Item::MusicVolume) {
        s.music_volume = std::clamp(s.music_volume + direction * kVolumeStep, 0, 100);
    } else if (item == Item::EffectsVolume) {
        s.effects_volume = std::clamp(s.effects_volume + direction * kVolumeStep, 0, 100);
    }
    Change_Settings(s);
    if (item == Item::EffectsVolume) test_sound();
}

void bind_key(Action a, KeyId key) {
    const char* label = Action_Info(a).label;
    std::string name = Key_Name(key);
    HostSettings s = Settings();
    Action taken = a;
    if (Key_Reserved(key)) notice(name + " belongs to the window; " + label + " keeps " + Key_Name(s.key(a)), true);
    else if (name.empty() || Key_Named(name) != key) notice("that key has no name to write down; " + std::string(label) + " keeps " + Key_Name(s.key(a)), true);
    else if (!Bind_Key(s, a, key, taken)) notice(name + " is already the key of " + Action_Info(taken).label, true);
    else {
        Change_Settings(s);
        notice(std::string(label) + ": " + name, false);
    }
}

// Every button of a pad plays an action as it comes, so a button another action has is not
// refused as a key would be: the two actions trade their buttons, and the line says so.
void bind_button(Action a, PadId button) {
    HostSettings s = Settings();
    Action taken = a;
    std::string label = Action_Info(a).label;
    if (!Bind_Button(s, a, button, taken)) {
        PadId mine = s.button(a);
        s.button(taken) = mine;
        s.button(a) = button;
        Change_Settings(s);
        notice(label + ": " + Button_Name(button) + ", traded: " + Action_Info(taken).label + " " +
                   (mine == kNoButton ? "has none now" : "is on " + Button_Name(mine) + " now"), true);
        return;
    }
    Change_Settings(s);
    notice(label + ": " + Button_Name(button), false);
}

void restore_defaults() {
    HostSettings s = Settings();
    if (g_state.page == Page::Keys) Default_Keys(s);
    else Default_Pad(s);
    Change_Settings(s);
    notice(g_state.page == Page::Keys ? "the keys are as they came" : "the buttons are as they came", false);
}

// ------------------------------------------------------------ moving about

int column_of(Button b) {
    std::vector<Button> buttons = Buttons(g_state.page);
    return int(std::find(buttons.begin(), buttons.end(), b) - buttons.begin());
}

// Arriving on the buttons row chooses "close": Enter there never quits nor forgets the keys.
void go_to_row(int row) {
    int rows = int(Rows(g_state.page).size());
    g_state.row = std::clamp(row, 0, rows);
    g_state.column = g_state.row == 0 ? int(g_state.page) : g_state.row == rows ? column_of(Button::Close) : 0;
    notice("", false);
}

void go_to_page(int page) {
    g_state.page = Page((page + kPageCount) % kPageCount);
    g_state.column = int(g_state.page);
}

void sideways(int direction) {
    Row row = current_row();
    if (g_state.row == 0) go_to_page(int(g_state.page) + direction);
    else if (row.item == Item::Buttons)
        g_state.column = std::clamp(g_state.column + direction, 0, int(Buttons(g_state.page).size()) - 1);
    else if (row.item != Item::Binding) step_value(row.item, direction);
}

void press_button(Button b) {
    switch (b) {
    case Button::Defaults: restore_defaults(); return;
    case Button::Close: close_screen(); return;
    case Button::Quit: quit_game(); return;
    }
}

void activate() {
    Row row = current_row();
    if (g_state.row == 0) { go_to_row(1); return; }
    switch (row.item) {
    case Item::Scale: {  // Enter goes round: auto, 1, 2, 3, 4, auto
        HostSettings s = Settings();
        s.scale = s.scale >= 4 ? 0 : s.scale + 1;
        Change_Settings(s);
        break;
    }
    case Item::Fullscreen: step_value(row.item, 1); break;
    case Item::MusicVolume: break;
    case Item::EffectsVolume: test_sound(); break;
    case Item::Binding:
        await(g_state.page == Page::Keys ? Capture::Key : Capture::Button);
        notice("", false);
        break;
    case Item::Buttons: press_button(Buttons(g_state.page)[size_t(g_state.column)]); break;
    }
}

// ------------------------------------------------------------ input

// While a new key or button is awaited: a key on the keys page, a button on the controller
// page; anything else (F1 among the keys) leaves the binding as it was.
void capture_input(const InputEvent& e) {
    Action a = current_row().action;
    bool want_key = g_state.capture == Capture::Key;
    await(Capture::None);
    bool is_key = e.pad < 0 && e.sym != 0;
    if (want_key && is_key && e.sym != Key_Of_Code(keys::F1)) return bind_key(a, e.sym);
    if (!want_key && e.pad >= 0) return bind_button(a, e.pad);
    notice(std::string(Action_Info(a).label) + " keeps " +
               (want_key ? Key_Name(Settings().key(a)) : Button_Name(Settings().button(a))), false);
}

// The screen's own keys are the game's codes of them (so the player's bindings and the
// controller work), and the keys themselves (the arrows, Enter, Escape) whatever they play.
int screen_code(const InputEvent& e) {
    static const int kOwn[] = {keys::Up, keys::Down, keys::Left, keys::Right, keys::Enter, keys::Space,
                               keys::Escape, keys::Tab, keys::F1};
    for (int c : kOwn)
        if (e.key == c) return c;
    return e.sym ? Natural_Code(e.sym) : 0;
}

void key_down(const InputEvent& e) {
    if (g_state.capture != Capture::None) return capture_input(e);
    switch (screen_code(e)) {
    case keys::F1: case keys::Escape: close_screen(); return;
    case keys::Up: go_to_row(g_state.row - 1); return;
    case keys::Down: go_to_row(g_state.row + 1); return;
    case keys::Left: sideways(-1); return;
    case keys::Right: sideways(1); return;
    case keys::Tab: go_to_page(int(g_state.page) + 1); go_to_row(1); return;
    case keys::Enter: case keys::Space: activate(); return;
    default: return;
    }
}

void click(int x, int y) {
    if (g_state.capture != Capture::None) {
        await(Capture::None);
        notice("", false);
        return;
    }
    for (int p = 0; p < kPageCount; ++p)
        if (Tab(p).contains(x, y)) { go_to_page(p); go_to_row(1); return; }
    std::vector<Row> rows = Rows(g_state.page);
    for (int c = 0; c < int(Buttons(g_state.page).size()); ++c)
        if (Button_Box(g_state.page, c).contains(x, y)) {
            go_to_row(int(rows.size()));
            g_state.column = c;
            return press_button(Buttons(g_state.page)[size_t(c)]);
        }
    for (int r = 1; r < int(rows.size()); ++r) {
        Box box = Row_Box(g_state.page, r);
        if (!box.contains(x, y)) continue;
        go_to_row(r);
        Item item = rows[size_t(r - 1)].item;
        if (item == Item::Binding) activate();
        else if (Less(box).contains(x, y)) step_value(item, -1);
        else if (More(box).contains(x, y) || (item == Item::Fullscreen && x >= kValueX)) step_value(item, 1);
        return;
    }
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
    if (g_taken.erase(id)) return true;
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

bool open_input(const InputEvent& e, int64_t id, bool repeat) {
    using T = InputEvent::Type;
    switch (e.type) {
    case T::KeyDown:
        if (!repeat) {
            g_taken.insert(id);
            key_down(e);
            changed();
        }
        return true;
    case T::MouseUp:
        if (e.button == 1) click(e.x, e.y);
        changed();
        return true;
    case T::MouseDown:
        if (e.button != 1) close_screen();
        return true;
    case T::Quit: close_for_the_window(); return false;  // the window's: closing it still ends the game
    case T::Resized: return false;                       // a resize still snaps back
    default:
        return true;
    }
}

}  // namespace

void Install_Settings_Screen(int test_wave, bool effects_allowed) {
    g_test_wave = test_wave;
    g_effects_allowed = effects_allowed;
    Set_Input_Filter(Settings_Screen_Input);
    Set_Window_Overlay({[] { return g_state.open; }, [] { return g_state.revision + Settings_Changes(); },
                        Draw_Settings_Screen});
}

void Reset_Settings_Screen() {
    if (g_state.open) Hold_Game_Clock(false);
    g_state = SettingsScreenState();
    Pad_Report_Every_Button(false);
    g_taken.clear();
    g_game_down.clear();
    g_save_failed = false;
}

bool Settings_Screen_Input(const InputEvent& e) {
    using T = InputEvent::Type;
    int64_t id = identity(e);
    if (e.type == T::KeyUp) return release(e, id);
    return g_state.open ? open_input(e, id, e.repeat) : closed_input(e, id, e.repeat);
}

const SettingsScreenState& Settings_Screen() { return g_state; }

int Settings_Screen_Rows(Page page) { return int(Rows(page).size()); }

}  // namespace platform
