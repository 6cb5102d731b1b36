// The browser version's program: the same game as the desktop's window, on the page's canvas.
// The page (src/platform/web/page/) passes the address's options as arguments: "?args=-m -w"
// gives the game's command line, "?seed=N" fixes the random generator.  The program folder
// is /veldran (the page's packaged files), the save folder /save (the browser's storage).
#include <emscripten.h>

#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/random.h"
#include "persist/save_load.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/forms/events.h"
#include "platform/text.h"
#include "platform/web/web_host.h"
#include "runner/runner.h"
#include "shell/form1.h"
#include "shell/host_options.h"
#include "shell/modules.h"

namespace {

constexpr const char* kProgramFolder = "/veldran";
constexpr const char* kSaveFolder = "/save";

// Tells the page what became of the program: "running", "ended" or an error to show.
void tell_page(const std::string& state, const std::string& detail = "") {
    EM_ASM({ if (Module.veldranState) Module.veldranState(UTF8ToString($0), UTF8ToString($1)); }, state.c_str(),
           detail.c_str());
}

int fail(const std::string& message) {
    std::cerr << "veldran: " << message << "\n";
    tell_page("error", message);
    return 1;
}

}  // namespace

// For the page and its tests: a state value by the scenario runner's path names
// ("GameProgress.PosX", "MsgBox.Text", "Tick"), as JSON; null for an unknown path.
extern "C" EMSCRIPTEN_KEEPALIVE const char* veldran_read(const char* path) {
    static std::string answer;
    StateValue value;
    std::string error;
    answer = Read_Path(path ? path : "", value, error) ? Json_Value(value) : "null";
    return answer.c_str();
}

int main(int argc, char** argv) {
    try {
        Register_All_Names();
    } catch (const std::logic_error& e) {
        return fail(e.what());
    }
    HostOptions opt;
    std::string error;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!Parse_Host_Options(args, opt, error)) return fail(error);
    if (opt.headless || opt.help || opt.version || !opt.data_dir.empty() || opt.scale || opt.fullscreen)
        return fail("the page takes only the game's arguments and --seed");
    platform::Set_Program_Folder(kProgramFolder);
    Set_Save_Folder(kSaveFolder);
    if (!platform::Init_Fonts(error)) return fail(error);
    Set_Fixed_Seed(opt.has_seed, opt.seed);
    try {
        platform::Set_Host(platform::Make_Web_Host());
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    Build_Form1();
    CommandLine = opt.command_line;
    tell_page("running");
    try {
        Form_Load();
        for (;;) platform::Do_Events_Until(platform::Tick() + 1000);
    } catch (const platform::Program_End&) {
    }
    tell_page("ended");
    return 0;
}
