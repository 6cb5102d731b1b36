// A change of language takes effect at once: the window's fixed captions, the map's side
// panel, the battle's buttons and status band and the start menu are drawn again in the new
// language; the rest (a page being typed, a battle line already printed, an open panel's
// texts) shows the new language from its next text on.  The game's state does not change.
#include "shell/form1.h"

#include "battle/battle.h"
#include "core/window.h"
#include "dungeon/dungeon.h"
#include "platform/forms/caption.h"
#include "platform/language.h"
#include "scenes/opening.h"

namespace {

void redo_texts() {
    if (!Form1) return;
    platform::Redo_Fixed_Captions(*Form1);
    if (Fie_Status && Fie_Status->Visible) Draw_Field_Status();
    if (waku && waku->Shown()) Command_Caption();
    if (OpeningState == kOpeningMenu) Draw_Menu();
}

}  // namespace

void Install_Language_Redo() {
    static bool installed = false;  // once a run: the window is built again for every unit test
    if (installed) return;
    installed = true;
    platform::On_Language_Change(redo_texts);
}
