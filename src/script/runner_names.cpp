// The scene module's procedures and state by name, for the scenario runner; and its reset.
#include <stdexcept>

#include "script/script.h"
#include "core/registry.h"

namespace {

StateValue none() { return StateValue(int64_t(0)); }

void register_script() {
    Register_Int("Record.Number", &Record.Number);
    Register_Text("Record.Text", &Record.Text);
    Register_Text("Record.Command", &Record.Command);
    Register_Int("Record.Pos", &Record.Pos);
    Register_Int("AdvanceFlag", &AdvanceFlag);
    Register_Int("ChoiceNo", &ChoiceNo);
    Register_Int("PageWait", &PageWait);
    Register_Int("MessageDesignHeight", &MessageDesignHeight);
    // The data texts, so that a scenario can play a scene of its own.
    auto store = [](const Indexes& ix) -> std::string& {
        if (ix.size() != 1 || ix[0] < 0 || ix[0] > 1) throw std::out_of_range("ScriptStore has elements 0 and 1");
        return ScriptStore[size_t(ix[0])];
    };
    Register_State("ScriptStore(#)", {[=](const Indexes& ix) { return StateValue(store(ix)); },
                                      [=](const Indexes& ix, const StateValue& v) { store(ix) = std::get<std::string>(v); }});
    Register_Proc("Script_Store_Init", Plain_Proc(Script_Store_Init));
    Register_Proc("Open_Message", Plain_Proc(Open_Message));
    Register_Proc("Close_Message", Plain_Proc(Close_Message));
    Register_Proc("Play_Scene", Plain_Proc(Play_Scene));
    Register_Proc("Resume_Scene", Plain_Proc(Resume_Scene));
    Register_Proc("Load_Record", [](const ProcArgs& a) { Load_Record(int(Arg_Int(a, 0))); return none(); });
    Register_Proc("Show_Text", [](const ProcArgs& a) { Show_Text(int(Arg_Int(a, 0, 1))); return none(); });
    Register_Proc("Show_CG", [](const ProcArgs& a) { Show_CG(int(Arg_Int(a, 0))); return none(); });
}

void reset_script() {
    for (std::string& text : ScriptStore) text.clear();
    Record = ScriptRecord();
    AdvanceFlag = PageWait = MessageDesignHeight = ChoiceNo = 0;
}

}  // namespace

void Register_Script_Names() { register_script(); }

void Reset_Script() { reset_script(); }
