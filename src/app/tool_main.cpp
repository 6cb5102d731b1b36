// The data conversion tool: its window Form2, the same window under the scenario runner
// (--headless --script FILE), or the plain conversion of a folder's tables (--convert [DIR]).

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/forms/events.h"
#include "platform/files.h"
#include "platform/language.h"
#include "platform/text.h"
#include "core/game_state.h"
#include "core/registry.h"
#include "shell/host_options.h"
#include "runner/runner.h"
#include "tool/convert_folder.h"
#include "tool/form2.h"

namespace {

// Kept as the untranslated Japanese text, because this constant is set before main has chosen a
// language; usage() looks up the translation each time it is called.
const char* const kUsage = platform::Tr_Noop(
    "使い方: veldran-tool [--data-dir DIR] [--scale N] [--lang L]    変換ツールのウィンドウ\n"
    "        veldran-tool --headless --script FILE [--data-dir DIR] [--lang L]\n"
    "        veldran-tool --convert [DIR]    DIR の 敵キャラデータ.csv と わざデータ.csv を Teki.dat と\n"
    "                                        Waza.dat に変換する（既定は実行ファイルのフォルダ）\n"
    "  --lang L    ウィンドウの言語：ja（日本語）、en（英語）または auto（デスクトップの言語。既定。\n"
    "              ヘッドレスの実行では日本語）\n");

std::string usage() { return platform::Tr(kUsage); }

// The window's language: --lang, else the desktop's; the headless runs speak Japanese unless
// --lang says otherwise, so no test depends on the machine.  False when --lang names a
// language without a catalogue.
bool choose_language(const HostOptions& opt) {
    // An explicit --lang wins even in a headless run: "--headless --lang en" gives en,
    // "--headless" alone gives Japanese, and neither option gives "auto", which is resolved below.
    std::string wanted = !opt.language.empty() ? opt.language : opt.headless ? platform::kJapanese : "auto";
    std::vector<std::string> available = platform::Languages();
    if (wanted == "auto") {
        // getenv returns null for an unset variable, and a std::string must not be built from
        // null, so unset reads as empty.
        auto env = [](const char* name) {
            const char* value = std::getenv(name);
            return std::string(value ? value : "");
        };
        wanted = platform::Language_From_Environment(env, available);
    }
    // Filled in beforehand for a language missing from the list: the && then skips Set_Language,
    // which could otherwise report a reason of its own through the same string.
    std::string error = "there is no catalogue for the language '" + wanted + "'";
    if (std::find(available.begin(), available.end(), wanted) != available.end() &&
        platform::Set_Language(wanted, error))
        return true;
    std::cerr << "veldran-tool: " << error << "\n";
    return false;
}

// The tool's names for the scenario runner: the shared records and its own procedures.
void register_names() {
    Clear_Names();
    Register_Game_State_Names();
    tool::Register_Form2_Names();
}

// The loop has no exit of its own: Program_End, thrown while the form loads or while events run,
// is the normal way out and gives exit code 0.
int run_window() {
    try {
        tool::Form2_Load();
        for (;;) platform::Do_Events_Until(platform::Tick() + 1000);
    } catch (const platform::Program_End&) {
    }
    return 0;
}

// The whole script is loaded first, so a malformed one returns before Form2_Load is ever called.
int run_script(const std::string& file) {
    std::vector<ScriptLine> lines;
    if (!Load_Script_File(file, "veldran-tool", lines)) return kScriptMalformed;
    return Run_Script(lines, tool::Form2_Load, tool::Form2_Unload);
}

// Takes only what followed --convert. Two or more arguments return 2 before any folder is touched;
// otherwise the result of Convert_Folder becomes the exit code.
int convert(const std::vector<std::string>& args) {
    if (args.size() > 1) {
        std::cerr << "veldran-tool: --convert takes one folder at most\n" << usage();
        return 2;
    }
    // The program's own folder holds the catalogues its English lines come from, whatever
    // folder is converted.
    platform::Set_Program_Folder(platform::Executable_Folder());
    return Convert_Folder(args.empty() ? platform::Executable_Folder() : args[0], std::cout, std::cerr);
}

}  // namespace

// Returns 2 for a command line it refuses and 1 when names, fonts or the host fail to set up;
// after that the code comes from the script or window run.
int main(int argc, char** argv) {
    try {
        register_names();
    } catch (const std::logic_error& e) {
        std::cerr << "veldran-tool: " << e.what() << "\n";
        return 1;
    }
    std::vector<std::string> args(argv + 1, argv + argc);
    // Recognised only as the first argument and handled before the host options are parsed, so a
    // conversion needs no fonts, host or form. "--convert data" passes on just "data".
    if (!args.empty() && args[0] == "--convert") return convert(std::vector<std::string>(args.begin() + 1, args.end()));
    HostOptions opt;
    std::string error;
    if (!Parse_Host_Options(args, opt, error)) {
        std::cerr << "veldran-tool: " << error << "\n";
        return 2;
    }
    if (opt.version) { std::cout << "veldran-tool 0.1.0\n"; return 0; }
    // Must come before choose_language, since the catalogues are looked for in the program folder.
    // The help text waits for both, so that it prints in the chosen language.
    platform::Set_Program_Folder(opt.data_dir.empty() ? platform::Executable_Folder() : opt.data_dir);
    if (!choose_language(opt)) return 2;
    if (opt.help) {
        std::cout << usage();
        return 0;
    }
    if (!opt.settings.empty()) {
        std::cerr << "veldran-tool: --settings is the game's option\n" << usage();
        return 2;
    }
    if (!opt.command_line.empty()) {
        std::cerr << "veldran-tool: unexpected argument " << opt.command_line << "\n" << usage();
        return 2;
    }
    if (opt.headless && opt.script.empty()) {
        std::cerr << "veldran-tool: --headless needs --script FILE\n";
        return 2;
    }
    if (!platform::Init_Fonts(error)) {
        std::cerr << "veldran-tool: " << error << "\n";
        return 1;
    }
    try {
        // The window title is translated here, once, so the language must already be set.
        platform::Set_Host(opt.headless ? platform::Make_Headless_Host()
                                        : platform::Make_Sdl_Host(opt.scale, platform::Tr_Ctx("tool", "設定変換ツール"),
                                                                  opt.fullscreen));
    } catch (const std::exception& e) {
        std::cerr << "veldran-tool: " << e.what() << "\n";
        return 1;
    }
    tool::Build_Form2();
    return opt.headless ? run_script(opt.script) : run_window();
}
