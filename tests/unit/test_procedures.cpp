// Every procedure the runner offers, called before the game has started and after the game
// setting: it runs, or it is refused with a message; it never crashes and never hangs.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "core/registry.h"
#include "persist_fixture.h"
#include "platform/files.h"
#include "platform/text.h"
#include "run_in_child.h"
#include "runner/runner.h"
#include "shell/form1.h"
#include "shell/modules.h"

namespace {

// Calls every procedure, with zeros for the arguments it needs, after `prelude`.
void call_every_procedure(const std::string& prelude) {
    fixture::Use_Game_Folder();
    std::string font_error;
    ASSERT_TRUE(platform::Init_Fonts(font_error)) << font_error;
    for (const std::string& name : Proc_Names()) {
        const ProcEntry* proc = Find_Proc(name);
        std::string call = "call " + name;
        for (size_t i = 0; i < proc->min_args; ++i) call += " 0";
        ChildRun out = Run_In_Child(prelude + call + "\n");
        EXPECT_TRUE(out.exited) << call << " ended by signal " << out.code << (out.code == SIGALRM ? " (it hung)" : "")
                                << "\n"
                                << out.stderr_text;
        if (!out.exited) continue;
        EXPECT_TRUE(out.code == kScriptPassed || out.code == kScriptFailed) << call << " exited " << out.code;
        // A refusal names the procedure and says why.
        if (out.code == kScriptFailed) {
            EXPECT_NE(out.stderr_text.find(name), std::string::npos) << out.stderr_text;
        }
    }
}

}  // namespace

// Timer5 off: its first tick, which runs the game setting, never comes.
TEST(Procedures, EveryOneRunsOrIsRefusedBeforeStartUp) { call_every_procedure("set Timer5.Enabled 0\n"); }

TEST(Procedures, EveryOneRunsOrIsRefusedAfterTheGameSetting) {
    call_every_procedure("set Timer5.Enabled 0\ncall Game_Setting_Init\n");
}
