// The opening's course: the title until a key, the wipe, the start menu, and the hand-over
// to the map once a new game's options are closed or a saved game is loaded.
#include "gfx/pictures.h"
#include "gfx/slide.h"
#include "scenes/opening.h"

#include "options/options.h"
#include "persist/save_load.h"
#include "platform/forms/forms.h"
#include "core/texts.h"
#include "core/window.h"
#include "core/input_state.h"
#include "core/progress_record.h"
#include "core/registry.h"
#include "core/text_util.h"
#include "core/wait.h"

int32_t OpeningState = kOpeningNotRunning;
int32_t MenuCursor = 0;
int32_t NewGameChosen = 0;
std::array<int32_t, 3> TitleScroll{};
int32_t SavedBackColor = 0;

namespace {

constexpr int kMenuTop = 60;
// Where a click chooses an entry: its line, from a little left of the arrow to past the word.
constexpr int kEntryMarginX = 8, kEntryWidth = 120, kEntryHeight = 20;

void show_entry_targets(int x, int first_y) {
    for (int i = 0; i < 2; ++i) {
        MenuEntry[i]->Move(x - kEntryMarginX, first_y + kEntryHeight * i, kEntryWidth, kEntryHeight);
        MenuEntry[i]->Show();
    }
}

void hide_entry_targets() {
    for (Control* c : MenuEntry)
        if (c) c->Hide();
}

// The panel's own labels and the shop's buttons have no place on a full-window scene.
void clear_panel_extras() {
    for (Control* c : Status_000) {
        c->Caption.clear();
        c->Transparent = true;
    }
    for (Control* c : Command3) c->Hide();
    hide_entry_targets();
}

void print_at(int x, int y, const std::string& text) {
    Status->CurrentX = x;
    Status->CurrentY = y;
    Status->Print(text);
}

// Out to the left, speeding up, then back in place hidden and cleared.
void close_panel() {
    hide_entry_targets();
    const int w = Status->Width;
    Slide_Out([w](int k) { Status->Move(-int(Round_Even(w * k / 15.0)), 0); });
    Status->Hide();
    Status->Move(0, 0);
    Status->BackColor = platform::Colour(SavedBackColor);
    Status->Cls();
    GameProgress.InputLock = 0;
}

}  // namespace

void Opening_Start() {
    clear_panel_extras();
    SavedBackColor = int32_t(Status->BackColor);
    OpeningState = kOpeningTitle;
    Status->BackColor = 0x000000;
    Status->Cls();
    Busy = 1;
    GameProgress.InputLock = 1;
    Status->Move(Form_Inner_Width(), 0);
    Status->Show();
    Status->Move(0, 0);
    Status->Set_Focus();
    Busy = 0;
}

bool Opening_Step() {
    if (OpeningState >= kOpeningMenu) return Draw_Menu();
    Draw_Title_Frame();
    if (OpeningState == kOpeningWipeDue) {
        Title_Wipe();
        OpeningState = kOpeningMenu;
    }
    return false;
}

bool Draw_Menu() {
    Status->Cls();
    const int x = int(Round_Even(Status->Width / 2.0 - 75)), y = kMenuTop;
    print_at(x, y, Tr("スタートメニュー"));
    print_at(x, Status->CurrentY, Tr("↑↓：選択　Enter：決定"));
    const char* entries[2] = {Tr_Noop("はじめから"), Tr_Noop("つづきから")};
    for (int i = 0; i < 2; ++i)
        print_at(x, y + 40 + 20 * i, std::string(MenuCursor == i ? "→" : "　") + Tr(entries[i]));
    if (OpeningState == kOpeningMenu) show_entry_targets(x, y + 40);
    else hide_entry_targets();  // chosen: the options are open over it, or it closes
    if (OpeningState != kOpeningFinished) return false;
    close_panel();
    OpeningState = kOpeningNotRunning;
    return true;
}

void Menu_Key(int key) {
    switch (key) {
    case platform::keys::Down:
    case platform::keys::Up:  // two entries: either arrow moves to the other one
        MenuCursor = MenuCursor == 0 ? 1 : 0;
        break;
    case platform::keys::Enter:
        if (MenuCursor == 0) {
            Options_Open();
            OpeningState = kOpeningOptions;  // the options' close button finishes the menu
            NewGameChosen = 1;
        } else {
            Load_Game();       // a missing save or a No keeps the new-game state
            OpeningState = kOpeningFinished;
            NewGameChosen = 0;
        }
        break;
    default: break;
    }
}

void Menu_Click(int entry) {
    if (entry != 0 && entry != 1) return;
    MenuCursor = entry;
    Menu_Key(platform::keys::Enter);
}

void Reset_Opening() {
    OpeningState = MenuCursor = NewGameChosen = SavedBackColor = 0;
    TitleScroll.fill(0);
}

void Register_Opening_Names() {
    Register_Value("OpeningState", &OpeningState);
    Register_Value("MenuCursor", &MenuCursor);
    Register_Value("NewGameChosen", &NewGameChosen);
    Register_Value("SavedBackColor", &SavedBackColor);
    Register_Array("TitleScroll(#)", &TitleScroll);
    VELDRAN_PROC(Opening_Start);
    VELDRAN_PROC(Opening_Step).Requires(Pictures_Missing);  // the title is drawn from them
    VELDRAN_PROC(Draw_Menu);
    VELDRAN_PROC(Menu_Key);
    VELDRAN_PROC(Menu_Click);
}
