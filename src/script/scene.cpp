// The scene interpreter: after a record's text, its command says what follows — another
// record in the open window, a choice, a battle, the map, the ending or the end.
#include "battle/battle.h"
#include "dungeon/dungeon.h"
#include "platform/forms/events.h"
#include "scenes/ending.h"
#include "script/script.h"
#include "core/window.h"
#include "core/battle_phase.h"
#include "core/progress_record.h"
#include "core/text_util.h"
#include "core/wait.h"

int32_t ChoiceNo = 0;

namespace {

// Characters first..first+count-1 of the command as a number ("B004-010": 2, 3 gives 4).
int command_number(int first, int count) { return int(Leading_Number(Mid(Record.Command, first, count))); }

// The two buttons after the last page; the chosen record becomes the current one.  The key
// or click that turned the page must not choose too ("1番" may end the game): the buttons
// take presses only a moment after they appear.
void choose() {
    for (Control* button : Command2) {
        button->Show();
        platform::Guard_Presses(*button);
    }
    Command2[0]->Set_Focus();
    ChoiceNo = 0;
    while (ChoiceNo == 0 && !platform::Program_Ended()) Wait(0);
    Command2[0]->Hide();
    Command2[1]->Hide();
    Message->Set_Focus();
    int choice = ChoiceNo == 2 ? 2 : 1;
    Load_Record(command_number(4 * choice - 2, 4));
}

void back_to_map() {
    GameProgress.SceneActive = 0;
    Timer3.Set_Enabled(true);  // walking and hot keys work again
}

void scripted_battle(const char* kind) {
    BossEnemyNo = command_number(2, 3);
    Load_Record(command_number(6, 3));  // the record that goes on after a won battle
    Close_Message();
    Enter_Battle(kind);
}

}  // namespace

void Play_Scene() {
    for (;;) {
        Show_Text(Record.Pos);
        if (platform::Program_Ended()) return;
        GameProgressRecord& g = GameProgress;
        switch (Record.Command.empty() ? '\0' : Record.Command[0]) {
        case 'E':
            g.SceneActive = 0;
            Close_Message();
            Ending_Start();
            return;
        case 'D':
            g.SceneActive = 0;
            Close_Message();
            Raise_Form_Unload();
        case 'O':
            Close_Message();
            back_to_map();
            return;
        case 'U':
            if (g.Stage >= 0 && g.Stage < int(g.FloorEventDone.size())) g.FloorEventDone[size_t(g.Stage)] = 1;
            Close_Message();
            g.FloorEventNo = g.Stage * 10 + 10;  // the next stage's floor scene
            Take_Stairs("UP");                   // climbs now that the stage is done
            back_to_map();
            return;
        case 'B': scripted_battle("Bos"); return;
        case 'C': scripted_battle("Cha"); return;
        case 'L': scripted_battle("LBos"); return;
        case 'H': choose(); break;
        default: Load_Record(int(Leading_Number(Record.Command))); break;
        }
    }
}

void Start_Scene(int record) {
    Load_Record(record);
    Open_Message();
    Play_Scene();
}

void Resume_Scene() {
    Open_Message();
    Play_Scene();
}

void Choice_Clicked(int choice) { ChoiceNo = choice; }
