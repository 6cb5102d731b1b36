/*
 * Gathers the modules' registrations and resets in one place, so that each runs in a fixed order.
 * The two lists are kept by hand and do not follow the same order: a new module has to be added to
 * each one it takes part in.
 */
#include "shell/modules.h"

#include "battle/battle.h"
#include "core/data_texts.h"
#include "core/game_keys.h"
#include "core/game_state.h"
#include "core/registry.h"
#include "dungeon/dungeon.h"
#include "effects/effect_table.h"
#include "effects/effects.h"
#include "gfx/pictures.h"
#include "options/options.h"
#include "persist/data_files.h"
#include "persist/save_load.h"
#include "scenes/ending.h"
#include "scenes/opening.h"
#include "script/script.h"
#include "shell/form1.h"
#include "shell/host_settings_names.h"
#include "shell/startup.h"
#include "shop/shop.h"
#include "sound/sound.h"
#include "status/status_model.h"
#include "status/status_screen.h"

void Register_All_Names() {
    // Emptying the tables first lets the whole registration run again without meeting its own
    // earlier names as duplicates.
    Clear_Names();
    Install_Game_Actions();  // the actions come first: the settings' names are made from them
    Register_Game_State_Names();
    Register_Data_Texts_Names();
    Register_Startup_Names();
    Register_Pictures_Names();
    Register_Sound_Names();
    Register_Script_Names();
    Register_Dungeon_Names();
    Register_Effects_Names();
    Register_Battle_Names();
    Register_Status_Model_Names();
    Register_Status_Screen_Names();
    Register_Shop_Names();
    Register_Options_Names();
    Register_Data_Files_Names();
    Register_Save_Load_Names();
    Register_Opening_Names();
    Register_Ending_Names();
    Register_Host_Settings_Names();
}

void Reset_All() {
    // The window is rebuilt before the state is cleared, as the modules were always reset.
    Reset_Battle();
    Reset_AutoMap_Panel();
    Reset_Dungeon();
    Reset_Effect_Table();
    Reset_Enemy_Sprite();
    Reset_Pictures();
    Reset_Data_Files();
    Reset_Ending();
    Reset_Opening();
    Reset_Script();
    Reset_Data_Texts();
    Reset_Form1();
    Reset_Game_State();
    Reset_Shop();
    Reset_Sound();
    Reset_Status_Model();
    // Stands after Reset_Sound, so the default volumes it hands the mixer are the last ones set;
    // it also closes the reset with the language back at Japanese.
    Reset_Host_Settings();
}
