// The scene module's procedures and state by name, for the scenario runner; and its reset.
#include "script/script.h"
#include "core/registry.h"

void Register_Script_Names() {
    Register_Record("Record", &Record);
    Register_Value("AdvanceFlag", &AdvanceFlag);
    Register_Value("ChoiceNo", &ChoiceNo);
    Register_Value("PageWait", &PageWait);
    Register_Value("MessageDesignHeight", &MessageDesignHeight);
    VELDRAN_PROC(Open_Message);
    VELDRAN_PROC(Close_Message);
    VELDRAN_PROC(Play_Scene);
    VELDRAN_PROC(Resume_Scene);
    VELDRAN_PROC(Load_Record);
    VELDRAN_PROC(Show_Text, 1);
    VELDRAN_PROC(Show_CG);
}

void Reset_Script() {
    Record = ScriptRecord();
    AdvanceFlag = PageWait = MessageDesignHeight = ChoiceNo = 0;
}
