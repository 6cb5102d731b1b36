// The walking loop that Timer3 runs while an arrow is held, and the after-step routine.
#include <iostream>

#include "dungeon/dungeon.h"
#include "core/input_state.h"
#include "core/progress_record.h"
#include "core/status_record.h"
#include "core/hand_over.h"
#include "core/random.h"
#include "core/wait.h"
#include "platform/forms/forms.h"

namespace {

// The stairs action for a stairs cell's kind; empty for other kinds.
const char* stairs_of(int kind) {
    switch (kind) {
    case kStairsUp: return "UP";
    case kStairsDown: return "DOWN";
    case kStairsUp2: return "UP2";
    case kStairsDown2: return "DOWN2";
    default: return "";
    }
}

void end_of_move() {
    KeyCode = 0;
    ArrowKey = 0;
    ArrowTapped = 0;
    After_Step();
}

}  // namespace

void Walk() {
    GameProgressRecord& g = GameProgress;
    if (!Floor_Loaded()) {
        // Without a floor picture every cell is wall and the loop would poll for ever.
        std::cerr << "veldran: no floor is loaded; the heroine cannot walk\n";
        ButtonOn = 0;
        return;
    }
    bool one_step = ArrowTapped != 0;  // a tap walks one step, or turns her at a wall
    ArrowTapped = 0;
    const int16_t started_by = ButtonOn;
    // An idle tick (no arrow held or tapped) has nothing to walk: its loop would only wait a
    // millisecond and return, and no key can start a walk meanwhile (only the tick sets
    // ButtonOn, and a release only clears it).  Keys pressed then are taken by the pump as
    // between ticks, so the program sleeps on to the next tick instead.
    if (started_by == 0) {
        WalkRunning = 0;
        return;
    }
    // An idle tick's loop (no arrow) is no walk: a tap let go meanwhile still counts.
    struct Running {
        explicit Running(bool walking) { WalkRunning = walking ? 1 : 0; }
        ~Running() { WalkRunning = 0; }
    } running(started_by != 0);
    bool first_round = true;
    int dx = 0, dy = 0;
    do {
        Wait(1);  // lets a key release arrive
        // The arrow that started the walk was pressed for this tick: let go in this first
        // millisecond, it still walks its one step.
        if (first_round && ButtonOn == 0 && started_by != 0) {
            ButtonOn = started_by;
            one_step = true;
        }
        first_round = false;
        switch (ButtonOn) {
        case platform::keys::Down: dy = 1; break;
        case platform::keys::Up: dy = -1; break;
        case platform::keys::Right: dx = 1; break;
        case platform::keys::Left: dx = -1; break;
        default: ButtonOn = 0; return;
        }
        int kind = Cell_Kind(g.PosX + dx, g.PosY + dy);
        Mark_AutoMap();  // before moving, also when the step is refused
        if (*stairs_of(kind)) {
            // She does not step onto the stairs cell.
            Take_Stairs(stairs_of(kind));
            end_of_move();
            return;
        }
        if (kind == kWarp) {
            g.PosX += dx;
            g.PosY += dy;
            Take_Stairs("WORP");
            end_of_move();
            return;
        }
        if (kind == kFloor) {
            g.PosX += dx;
            g.PosY += dy;
            g.Steps += 1;
            g.EncounterLeft -= 1;
            g.RegenSteps += 1;
            // This tick's handler runs on through the scroll, so no tick can refuse the keys
            // that come meanwhile: the walk drops them itself.  A hot key pressed while the
            // step scrolls is dropped, one pressed before it still counts; an arrow is kept
            // while it is held, so a corner turned during the step is walked next.
            int16_t key_before_step = KeyCode;
            Scroll_View(dx, dy);
            KeyCode = key_before_step;
            After_Step();
            Wait(40);
        }
        if (one_step) ButtonOn = 0;
    } while (ButtonOn != 0 && g.EncounterLeft > 0);
}

void After_Step() {
    GameProgressRecord& g = GameProgress;
    StatusRecord& hero = Chara[0];
    if (g.EncounterLeft <= 0) {
        Hand_Over_To_Battle("Nor");  // a random encounter
        return;
    }
    Draw_View();
    Draw_Field_Status();
    if (g.RegenSteps >= g.RegenEvery) {
        g.RegenSteps = 0;
        hero.HP += 1;
        if (int(Rnd() * 3) == 0) hero.WP += 1;
    }
    if (hero.HP > hero.MaxHP) hero.HP = hero.MaxHP;
    if (hero.WP > hero.MaxWP) hero.WP = hero.MaxWP;
}
