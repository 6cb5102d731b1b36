// The four battle buttons: their captions by MenuState, which one has the focus, and what a
// click on each does.
#include <algorithm>

#include "battle/battle.h"
#include "effects/effect_table.h"
#include "platform/forms/focus.h"
#include "platform/language.h"
#include "platform/resources.h"
#include "core/window.h"
#include "core/battle_menu.h"
#include "core/battle_phase.h"
#include "core/status_record.h"
#include "sound/sound.h"
#include "status/status_model.h"

namespace {

constexpr int kLastSlot = 21;
constexpr const char* kBlankCaption = "------";  // a place of the menu with nothing to do

int caption_base() {
    switch (MenuState) {
    case kMenuCommands: return 101;
    case kMenuSkills: return 111;
    case kMenuGauge: return 181;
    case kMenuBattleOver:
    case kMenuNextPage: return 171;
    default: return 191;  // "------" while an action is under way
    }
}

bool usable(int slot) { return Can_Use_Skill(slot, 0) == 1; }

// "うしろへ" (-1) and "まえへ" (+1), wrapping over slots 0..21.
void step_cursor(int direction) {
    SkillCursor += direction;
    if (SkillCursor < 0) SkillCursor = kLastSlot;
    if (SkillCursor > kLastSlot) SkillCursor = 0;
}

void step_to_usable(int direction) {
    while (!usable(SkillCursor)) step_cursor(direction);
}

void command_menu(int index) {
    switch (index) {
    case 0:
        Chara[0].Command = kCommandAttack;
        BattlePhase = kPhaseRound;
        MenuState = kMenuActing;
        break;
    case 1:
        // Without a single usable slot the cursor would never stop: the list stays shut.
        if (!Any_Skill_Usable()) {
            Play_Se(8);
            return;
        }
        SkillCursor = SkillCursorSaved;
        MenuState = kMenuSkills;
        Chara[0].Command = kCommandSkill;
        step_to_usable(-1);
        break;
    case 2:
        Chara[0].Command = kCommandDefend;
        BattlePhase = kPhaseRound;
        MenuState = kMenuDefendOrEscape;
        break;
    case 3:
        Chara[0].Command = kCommandEscape;
        BattlePhase = kPhaseRound;
        MenuState = kMenuDefendOrEscape;
        break;
    default: return;
    }
    Draw_Battle_Status();
    Command_Caption();
}

void skill_list(int index) {
    switch (index) {
    case 0:
        if (!SkillAffordable) {
            Play_Se(8);
            return;
        }
        MenuState = kMenuActing;
        BattlePhase = kPhaseRound;
        SkillCursorSaved = SkillCursor;
        Can_Use_Skill(SkillCursor, 0);
        Chara[0].SelSkill = SkillCursor;
        break;
    case 1:
        step_cursor(-1);
        step_to_usable(-1);
        break;
    case 2:
        step_cursor(+1);
        step_to_usable(+1);
        break;
    case 3:
        SkillCursorSaved = SkillCursor;
        MenuState = kMenuCommands;
        break;
    default: return;
    }
    Draw_Battle_Status();
    Command_Caption();
}

}  // namespace

bool Any_Skill_Usable() {
    int saved = SkillCursor;
    bool any = false;
    for (int slot = 0; slot <= kLastSlot && !any; ++slot) any = usable(slot);
    SkillCursor = saved;
    return any;
}

void Command_Caption() {
    int base = caption_base();
    // "つづき" comes right after the battle's last lines: the Enter meant for them must not
    // leave the battle, or skip a page, unread.
    bool continue_appears = base == 171 && Command9[0]->Caption != platform::Resource_String(base);
    for (int i = 0; i < 4; ++i) {
        Control* button = Command9[size_t(i)];
        button->Caption = platform::Resource_String(base + i);
        button->TabStop = button->Caption != platform::Tr(kBlankCaption);  // Tab and the arrows pass over it
    }
    if (continue_appears) platform::Guard_Presses(*Command9[0]);
    // Escape (a controller's B) backs out of the skill list as "やめる" does.  In every other
    // state the fourth button is something else ("にげる" above all), which no Escape presses.
    Command9[3]->Cancel = MenuState == kMenuSkills;
    Draw_Battle_Status();
    Focus_Battle_Menu();
}

void Focus_Battle_Menu() {
    if (!waku->Shown() || !platform::Enabled_Along_Chain(*waku)) return;
    // The focus stays on the button the player moved to while the menu stays the same and the
    // button still has something to do; a menu drawn anew focuses its first usable button.
    Control* focus = Form1->focus;
    bool on_menu = std::find(Command9.begin(), Command9.end(), focus) != Command9.end();
    if (on_menu && MenuState == MenuFocusState && platform::Can_Take_Focus(*focus)) return;
    MenuFocusState = MenuState;
    for (Control* button : Command9)
        if (platform::Can_Take_Focus(*button)) {
            button->Set_Focus();
            return;
        }
}

void Command9_Click(int index) {
    if (!waku->Enabled) return;  // a disabled frame takes no clicks
    switch (MenuState) {
    case kMenuCommands: command_menu(index); break;
    case kMenuSkills: skill_list(index); break;
    case kMenuGauge:
        if (index == 0) BattlePhase = kPhaseRound;  // stops the heroine's gauge at its next pass
        Command_Caption();
        break;
    case kMenuNextPage:
        if (index == 0) BattlePageWait = 0;  // the next page
        break;
    case kMenuBattleOver:
        if (index == 0) {
            Sprite_Clear();
            BattlePhase = kPhaseLeave;
        }
        break;
    default: break;
    }
}
