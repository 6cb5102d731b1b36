// The power gauge: a bar that fills and wraps until the heroine presses "とめる！！" or
// the enemy's ticks run out; its value is the attack power in percent.
#include "battle/battle.h"
#include "battle/battle_util.h"
#include "platform/forms/events.h"
#include "core/texts.h"
#include "core/window.h"
#include "core/wait.h"
#include "core/battle_menu.h"
#include "core/battle_phase.h"
#include "core/status_record.h"

using platform::Rgb;

void Draw_Gauge_Bar() {
    int top = mess->Top - 17, left = mess->Left + 40, w = mess->Width - 40;
    Fill_Rect(left, top, left + w, top + 15, Rgb(255, 255, 255));
    int k = int(Round_Even(GaugePower * 125 / 110.0));
    uint32_t fill = GaugePower < 100 ? Rgb(0, 0, k) : Rgb(k, 0, 0);
    Fill_Rect(left, top, left + int(Round_Even(double(w) * GaugePower / 110.0)), top + 15, fill);
    Form1->Image.box(left, top, w + 1, 16, Rgb(125, 125, 125));
    Form1->CurrentX = left - 40;
    Form1->CurrentY = top;
    Form1->Print(Tr("POW:"));
}

void Run_Gauge(int who) {
    StatusRecord& me = Chara[size_t(who & 1)];
    GaugePower = me.GaugeTurns >= 1 ? int32_t(Round_Even(90 * Rnd())) : 0;
    Form1->AutoRedraw = true;
    mess->Hide();
    Form1->ForeColor = Rgb(255, 255, 255);
    for (;;) {
        if (who == 1) {
            MenuState = kMenuEnemyGauge;
            Command_Caption();
            EnemyGaugeTicks -= 1;
            if (EnemyGaugeTicks <= 0) {
                BattlePhase = kPhaseRound;
                mess->Show();
                return;
            }
        } else {
            MenuState = kMenuGauge;
            Command_Caption();
        }
        // "とめる！！" was pressed: the value is the one last drawn.
        if (MenuState == kMenuGauge && BattlePhase == kPhaseRound) {
            mess->Show();
            return;
        }
        GaugePower += me.GaugeBase + me.GaugeMod;
        if (GaugePower > 110) GaugePower -= who == 0 ? 110 : 70;
        if (!SleepBlackout) Draw_Gauge_Bar();
        Wait(15);
        if (platform::Program_Ended()) return;
    }
}
