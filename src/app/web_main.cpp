// The browser version's program: the same game as the desktop's window, on the page's canvas.
// The page (src/platform/web/page/) passes the address's options as arguments: "?args=-m -w"
// gives the game's command line, "?seed=N" fixes the random generator; "--lang L" is the
// language the page chose (?lang=L or the browser's languages).  The program folder
// is /veldran (the page's packaged files), the save folder /save (the browser's storage).
#include <emscripten.h>

#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "core/registry.h"
#include "core/random.h"
#include "persist/save_load.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/forms/events.h"
#include "platform/language.h"
#include "platform/settings/settings_file.h"
#include "platform/settings/settings_screen.h"
#include "platform/settings/settings_state.h"
#include "platform/text.h"
#include "platform/web/web_host.h"
#include "runner/runner.h"
#include "shell/form1.h"
#include "shell/host_options.h"
#include "shell/modules.h"

namespace {

constexpr const char* kProgramFolder = "/veldran";
constexpr const char* kSaveFolder = "/save";
constexpr int kTestSoundWave = 104;  // the settings screen's test sound: the sound of a blow

// Tells the page what became of the program: "running", "ended" or an error to show.
void tell_page(const std::string& state, const std::string& detail = "") {
    EM_ASM(
        {
            if (Module.veldranState) Module.veldranState(UTF8ToString($0), UTF8ToString($1));
        },
        state.c_str(), detail.c_str());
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

// For the page's tests: sets a state value as the runner's `set` does (an integer when the
// text is one, else the text); 1 when it was set.
extern "C" EMSCRIPTEN_KEEPALIVE int veldran_write(const char* path, const char* value) {
    std::string text = value ? value : "";
    StateValue v = text;
    char* end = nullptr;
    long long number = std::strtoll(text.c_str(), &end, 10);
    if (!text.empty() && end && *end == 0) v = int64_t(number);
    std::string error;
    if (Write_Path(path ? path : "", v, error)) return 1;
    std::cerr << "veldran: " << error << "\n";
    return 0;
}

// For the page's tests: runs a game procedure without arguments, as the runner's `call` does
// (one that waits must not: the page calls while the game sleeps); 1 when it ran.
extern "C" EMSCRIPTEN_KEEPALIVE int veldran_call(const char* name) {
    const std::string proc_name = name ? name : "";
    const ProcEntry* proc = Find_Proc(proc_name);
    if (!proc) {
        std::cerr << "veldran: unknown procedure " << proc_name << "\n";
        return 0;
    }
    try {
        Call_Proc(proc_name, *proc, {});
    } catch (const std::exception& e) {
        std::cerr << "veldran: " << proc_name << ": " << e.what() << "\n";
        return 0;
    }
    return 1;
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
    // The page chose the language (it shows its own texts before the program runs); the
    // settings screen may change it, and the page's texts follow.
    if (!opt.language.empty() && opt.language != "auto" && !platform::Set_Language(opt.language, error))
        return fail(error);
    platform::On_Language_Change([] {
        EM_ASM(
            {
                if (Module.veldranLanguage) Module.veldranLanguage(UTF8ToString($0));
            },
            platform::Current_Language().c_str());
    });
    Set_Fixed_Seed(opt.has_seed, opt.seed);
    // The settings screen (F1) works as on the desktop; its settings last for the visit (the
    // page keeps no settings file).
    platform::HostSettings settings = platform::Default_Settings();
    platform::Use_Settings(settings, settings, "", "");
    try {
        platform::Set_Host(platform::Make_Web_Host());
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    platform::Apply_Settings();
    Build_Form1();
    CommandLine = opt.command_line;
    // "-w" keeps every effect silent for the whole run, the settings screen's test sound too.
    platform::Install_Settings_Screen(kTestSoundWave, CommandLine.find("-w") == std::string::npos);
    tell_page("running");
    try {
        Form_Load();
        for (;;) platform::Do_Events_Until(platform::Tick() + 1000);
    } catch (const platform::Program_End&) {}
    tell_page("ended");
    return 0;
}
