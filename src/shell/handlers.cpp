// Form1's key, click and timer handlers.  Input handlers only record what was pressed or
// hand it to the module that owns the current panel; the timers drive everything else.
#include "battle/battle.h"
#include "dungeon/dungeon.h"
#include "options/options.h"
#include "persist/save_load.h"
#include "platform/forms/events.h"
#include "platform/forms/msgbox.h"
#include "scenes/ending.h"
#include "scenes/opening.h"
#include "script/script.h"
#include "shell/form1.h"
#include "core/input_state.h"
#include "core/progress_record.h"
#include "core/game_keys.h"
#include "core/texts.h"
#include "shell/startup.h"
#include "shop/shop.h"
#include "sound/sound.h"
#include "status/status_screen.h"

namespace {
bool is_arrow(int key) { return key >= platform::keys::Left && key <= platform::keys::Down; }

// Runs the map's hot key; false for any other key.
bool map_hot_key(int key) {
    switch (key) {
    case hot_keys::Status: Status_Open(); return true;
    case hot_keys::Shop: Shop_Open(); return true;
    case hot_keys::AutoMap: Show_AutoMap(); return true;
    case hot_keys::Options: Options_Open(); return true;
    case hot_keys::Save:
        Save_Game();
        After_Step();
        return true;
    case hot_keys::Load:
        Load_Game();
        After_Step();
        return true;
    default: return false;
    }
}
}  // namespace

void Form_KeyDown(int key, int) {
    if (is_arrow(key)) {
        ArrowKey = int16_t(key);
        GameProgress.LastArrow = key;
    } else {
        KeyCode = int16_t(key);
    }
}

void Form_KeyUp(int key, int) {
    ButtonOn = 0;  // any release ends a walk
    // Letting go of one arrow while the next is already held (turning a corner) keeps the
    // held one: she turns on the next tick instead of waiting for the keyboard's repeat.
    if (!is_arrow(key) || key != ArrowKey) return;
    ArrowKey = 0;
    // A quick tap, down and up before any tick saw it, is still one step; an arrow tapped
    // while she walks is not, nor one let go while the map's timer is stopped (held into a
    // battle and let go there: after "つづき" she would take a step nobody asked for).
    if (WalkRunning == 0 && Timer3.Enabled()) ArrowTapped = int16_t(key);
}

void Message_KeyDown(int, int) { Message_Advance(); }
void Label2_Click() { Message_Advance(); }

void Status_KeyDown(int key, int) {
    if (Busy == 1 || Ending_Running()) return;
    // While the title waits for its wipe, the options are open from the menu or the menu is
    // closing, the panel belongs to the opening: a key must not close it as a status screen.
    if (OpeningState == kOpeningWipeDue || OpeningState == kOpeningOptions || OpeningState == kOpeningFinished) return;
    if (OpeningState == kOpeningTitle) {
        if (key >= 1) OpeningState = kOpeningWipeDue;
    } else if (OpeningState == kOpeningMenu) {
        Menu_Key(key);
    } else if (Shop_Waiting_For_Key()) {
        Shop_Key(key);
        // Closed: what she bought shows beside the map at once, not only after the next step.
        if (!Shop_Waiting_For_Key()) Draw_Field_Status();
    } else {
        Status_Close();
    }
}

// A click or a tap on the panel does what a key does where any key would do: it ends the
// title, closes the status screen and the auto-map, turns the shopkeeper's talk page and
// dismisses her held text (through the panel's key handler of the moment, as Enter).  The
// start menu's entries, the shop's menu lines and its buttons take clicks of their own; the
// rest of the start menu and of the shop takes none.
void Status_Click() {
    if (OpeningState == kOpeningMenu || (Shop_Waiting_For_Key() && !Shop_Takes_Click())) return;
    if (Status->on_key_down) Status->on_key_down(platform::keys::Enter, 0);
}

void Menu_Entry_Click(int index) {
    if (Busy == 1 || OpeningState != kOpeningMenu) return;
    Menu_Click(index);
}

// Over the shop's menu lines: while a talk page or a held text waits, a click there is one on
// the panel like any other; otherwise the menu takes it.
void Shop_Line_Click(int index) {
    if (Busy == 1) return;
    if (!Shop_Waiting_For_Key() || Shop_Takes_Click()) {
        Status_Click();
        return;
    }
    Shop_Menu_Click(index);
}

void Command1_Click() {
    // While the panel is still sliding, whoever slides it has not finished: a close now would
    // run inside the opening slide, and the start menu would then wait for a close that
    // already happened.
    if (Busy == 1) return;
    if (!Options_Name_Keepable()) return;  // the panel stays open for another name
    Options_Close();
    Draw_Field_Status();  // a new name shows beside the map at once
    if (OpeningState == kOpeningOptions) OpeningState = kOpeningFinished;
}

void Show_Loaded_Game() {
    Load_Floor();
    Draw_Field_Status();  // the loaded heroine beside the map while the load is reported
    Options_Open();
    platform::Msg_Box(Tr("ろ～どかんりょう！"), platform::MsgButtons::Ok);
    platform::Do_Events();
    Command1_Click();  // as the options' close button would
}

void Command2_Click(int index) { Choice_Clicked(index + 1); }

void Command3_Click(int index) {
    Shop_Set_Answer(index + 1);
    Shop_Key(kShopButtonKey);
}

void Timer1_Timer() { Battle_Tick(); }

void Timer2_Timer() { Bgm_Command(BgmNo, kBgmKeepLooping); }

void Timer3_Timer() {
    Refresh_Field_Help();  // a key bound anew on the settings screen is named beside the map
    if (Busy == 1) return;
    int16_t held = ArrowKey, key = KeyCode;
    KeyCode = 0;  // a key pressed while the map refuses input is dropped
    ArrowKey = 0;
    if (GameProgress.InputLock != 0 || GameProgress.EncounterLeft < 1 || ConfigWaku->Left != 0) {
        ArrowTapped = 0;
        return;
    }
    if (map_hot_key(key)) {
        ArrowTapped = 0;  // the hot key's panel or question comes first; the tap is dropped
        return;
    }
    if (held != 0) ArrowTapped = 0;  // held on: the walk goes on until it is let go
    ButtonOn = held != 0 ? held : ArrowTapped;
    // Keys pressed while the walk runs stay for the next tick, except those the walk drops
    // because a step was scrolling when they came.
    Walk();
}

void Timer4_Timer() {
    Form1->AutoRedraw = true;
    After_Step();
    Fie_Status->Show();
    if (NewGameChosen) {
        Load_Record(1);
        Open_Message();
        Play_Scene();
        NewGameChosen = 0;
    }
    Timer2.Set_Enabled(true);
    Timer3.Set_Enabled(true);
    Timer4.Set_Enabled(false);
    Fie_Status->Show();
}

void Timer5_Timer() {
    if (StartupDone == 0) {
        Game_Setting_Init();
        Init_Dialog->Hide();
        StartupDone = -1;
        Opening_Start();
    }
    if (Opening_Step()) {
        Timer4.Set_Enabled(true);
        Timer5.Set_Enabled(false);
    }
}

void Timer6_Timer() { Ending_Step(); }
