// The data conversion tool: its window Form2, the same window under the scenario runner
// (--headless --script FILE), or the plain conversion of a folder's tables (--convert [DIR]).

#include <climits>
#include <iostream>
#include <stdexcept>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/forms/events.h"
#include "platform/files.h"
#include "platform/text.h"
#include "core/game_state.h"
#include "core/registry.h"
#include "shell/host_options.h"
#include "runner/runner.h"
#include "tool/convert_folder.h"
#include "tool/form2.h"

namespace {

const char* const kUsage =
    "usage: veldran-tool [--data-dir DIR] [--scale N]    the conversion tool window\n"
    "       veldran-tool --headless --script FILE [--data-dir DIR]\n"
    "       veldran-tool --convert [DIR]    convert DIR's 敵キャラデータ.csv and わざデータ.csv into\n"
    "                                       Teki.dat and Waza.dat (default: the executable's folder)\n";


// The tool's names for the scenario runner: the shared records and its own procedures.
void register_names() {
    Clear_Names();
    Register_Game_State_Names();
    tool::Register_Form2_Names();
}

int run_window() {
    try {
        tool::Form2_Load();
        for (;;) platform::Do_Events_Until(platform::Tick() + 1000);
    } catch (const platform::Program_End&) {
    }
    return 0;
}

int run_script(const std::string& file) {
    std::vector<ScriptLine> lines;
    if (!Load_Script_File(file, "veldran-tool", lines)) return kScriptMalformed;
    return Run_Script(lines, tool::Form2_Load, tool::Form2_Unload);
}

int convert(const std::vector<std::string>& args) {
    if (args.size() > 1) {
        std::cerr << "veldran-tool: --convert takes one folder at most\n" << kUsage;
        return 2;
    }
    return Convert_Folder(args.empty() ? platform::Executable_Folder() : args[0], std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        register_names();
    } catch (const std::logic_error& e) {
        std::cerr << "veldran-tool: " << e.what() << "\n";
        return 1;
    }
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--convert") return convert(std::vector<std::string>(args.begin() + 1, args.end()));
    HostOptions opt;
    std::string error;
    if (!Parse_Host_Options(args, opt, error)) {
        std::cerr << "veldran-tool: " << error << "\n";
        return 2;
    }
    if (opt.help) { std::cout << kUsage; return 0; }
    if (opt.version) { std::cout << "veldran-tool 0.1.0\n"; return 0; }
    if (!opt.settings.empty()) {
        std::cerr << "veldran-tool: --settings is the game's option\n" << kUsage;
        return 2;
    }
    if (!opt.command_line.empty()) {
        std::cerr << "veldran-tool: unexpected argument " << opt.command_line << "\n" << kUsage;
        return 2;
    }
    if (opt.headless && opt.script.empty()) {
        std::cerr << "veldran-tool: --headless needs --script FILE\n";
        return 2;
    }
    platform::Set_Program_Folder(opt.data_dir.empty() ? platform::Executable_Folder() : opt.data_dir);
    if (!platform::Init_Fonts(error)) {
        std::cerr << "veldran-tool: " << error << "\n";
        return 1;
    }
    try {
        platform::Set_Host(opt.headless ? platform::Make_Headless_Host() : platform::Make_Sdl_Host(opt.scale, "設定変換ツール", opt.fullscreen));
    } catch (const std::exception& e) {
        std::cerr << "veldran-tool: " << e.what() << "\n";
        return 1;
    }
    tool::Build_Form2();
    return opt.headless ? run_script(opt.script) : run_window();
}
