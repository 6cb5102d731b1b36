// The scene module's procedures and state by name, for the scenario runner; and its reset.
#include "script/script.h"
#include "core/registry.h"

void Register_Script_Names() {
    // The record's text reads as the player sees it, in the language spoken; a script sets
    // the stored (Japanese) text.
    Register_Value("Record.Number", &Record.Number);
    Register_State("Record.Text",
                   StateEntry{[](const Indexes&) { return StateValue(Record_Text_Shown()); },
                              [](const Indexes&, const StateValue& v) { Record.Text = To_Cell<std::string>(v); }});
    Register_Value("Record.Command", &Record.Command);
    Register_Value("Record.Pos", &Record.Pos);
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
