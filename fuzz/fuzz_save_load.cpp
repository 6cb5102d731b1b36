// The save loader: any bytes as savedata.svd.  A save that is read and passes the check is
// applied, drawn the way the map shows it right after a load (floor picture, view, field
// status, auto-map), and then played on: a step each way, and a random battle fought for a
// few turns (an attack, a skill when one is usable, a defence) and left, as after an escape
// when it is not decided by then.  So
// values that no save can hold are caught where they would first do harm.
// The first byte picks the form of the rest: even, the whole file as it lies on disk; odd,
// only the heroine and progress parts, to which a clean auto-map and the walking speed 10
// are appended (mutations then land on the fields that matter, not in the 112211 map bytes).
#include <string>

#include "autoplay/monkey.h"
#include "battle/battle.h"
#include "core/battle_menu.h"
#include "core/battle_phase.h"
#include "core/game_state.h"
#include "core/input_state.h"
#include "core/program_state.h"
#include "core/random.h"
#include "core/wait.h"
#include "core/window.h"
#include "dungeon/dungeon.h"
#include "effects/effect_table.h"
#include "fuzz_support.h"
#include "persist/save_image.h"
#include "persist/save_check.h"
#include "persist/save_load.h"
#include "platform/files.h"
#include "platform/forms/events.h"
#include "platform/forms/msgbox.h"
#include "platform/text.h"
#include "shell/form1.h"
#include "core/auto_map.h"
#include "shell/modules.h"
#include "shell/startup.h"

namespace {

constexpr int kTurns = 4;                 // battle turns fought after a load
constexpr int32_t kTurnLimitMs = 600000;  // virtual time a turn may take before the harness gives up

std::string clean_tail() {
    std::string tail(kAutoMapSize, '\0');
    tail += std::string("\x0A\0\0\0", 4);  // WalkSpeed 10
    return tail;
}

// The player's hand while the harness plays: OK to every message box, the heroine's gauge
// stopped as soon as it runs (as "とめる！！" does), and "つづき" for every page of a victory.
platform::Timer& hand() {
    static platform::Timer timer{"fuzz hand"};
    return timer;
}

void start_hand() {
    hand().Set_Interval(5);
    hand().handler = [] {
        if (platform::Msg_Open()) platform::Msg_Answer(platform::Msg_Ok);
        if ((MenuState == kMenuGauge && Timer1.Enabled()) || BattlePageWait == 1) Command9_Click(0);
    };
    hand().Set_Enabled(true);
}

// Lets virtual time pass until `done` holds; false if it does not within the limit.
template <class Done>
bool wait_until(Done done) {
    for (int32_t waited = 0; waited < kTurnLimitMs; waited += 50) {
        if (done()) return true;
        if (platform::Program_Ended()) return false;
        Wait(50);
    }
    return done();
}

bool battle_waits_for_a_command() { return BattlePhase == kPhaseWaitCommand && MenuState == kMenuCommands; }
bool battle_over() { return MenuState == kMenuBattleOver; }

// One command from the menu: attack, a usable skill, defend, attack again.
void command(int turn) {
    if (turn == 1 && Any_Skill_Usable()) {
        Command9_Click(1);                                // "とくぎ": the list opens at a usable slot
        Command9_Click(0);                                // "これにする"
        if (MenuState == kMenuSkills) Command9_Click(3);  // too dear: "やめる", then an attack
    }
    if (!battle_waits_for_a_command()) return;
    Command9_Click(turn == 2 ? 2 : 0);
}

// A step each way from where the load put her (a battle may start on the way).
void walk_a_little() {
    for (int16_t arrow : {platform::keys::Left, platform::keys::Up, platform::keys::Right, platform::keys::Down}) {
        if (Timer1.Enabled() || platform::Program_Ended()) return;
        ArrowTapped = ButtonOn = arrow;
        Walk();
    }
}

void fight_a_little() {
    if (!Timer1.Enabled()) Enter_Battle("Nor");
    fuzz::Expect(wait_until([] { return battle_waits_for_a_command() || battle_over(); }), "the battle opens");
    for (int turn = 0; turn < kTurns && !battle_over(); ++turn) {
        command(turn);
        fuzz::Expect(wait_until([] { return battle_waits_for_a_command() || battle_over(); }), "a turn ends");
    }
    if (!battle_over()) {  // undecided: she gets away, as a successful escape ends it
        MenuState = kMenuBattleOver;
        BattlePhase = kPhaseOver;
        Command_Caption();
    }
    Command9_Click(0);  // "つづき"
    fuzz::Expect(wait_until([] { return !Timer1.Enabled() && BattlePhase == kPhaseSetUp; }), "the battle is left");
    std::string fault = After_Battle_Fault();
    fuzz::Expect(fault.empty(), "the state after the battle is sound");
}

// Back to where every input starts: no battle or timer under way, the shared state reset.
void start_afresh() {
    for (platform::Timer* t : {&Timer1, &Timer2, &Timer3, &Timer4, &Timer5, &Timer6}) t->Set_Enabled(false);
    Reset_Battle();
    Reset_Effect_Table();
    Reset_Game_State();
    CrLf = "\r\n";
    waku->Hide();
    mess->Hide();
    mess->Caption.clear();
    Randomize(1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string error;
    platform::Init_Fonts(error);  // without a font the field status draws no text
    platform::Set_Program_Folder(VELDRAN_FUZZ_PROGRAM_DIR);  // the build's Teki.dat, Waza.dat and music
    Reset_All();
    Build_Form1();
    Game_Setting_Init();  // the pictures, the scenario script and the floor table
    start_hand();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const std::string tail = clean_tail();
    start_afresh();
    std::string file = fuzz::Bytes(data + 1, size - 1);
    if (data[0] & 1) file += tail;
    SaveImage image;
    std::string why;
    if (!Decode_Save(file, image, why)) {
        fuzz::Expect(!why.empty(), "a save cut short says where");
        return 0;
    }
    if (SaveFault fault = Check_Save(image, Game_Floor_Facts())) {
        fuzz::Expect(!fault.why.empty(), "a refused save names its reason");
        return 0;
    }
    Apply_Save(image);
    Load_Floor();
    fuzz::Expect(Floor_Loaded(), "an accepted save's floor has a map");
    Mark_AutoMap();
    Draw_View();
    Draw_Field_Status();
    Draw_AutoMap();
    walk_a_little();
    fight_a_little();
    return 0;
}
