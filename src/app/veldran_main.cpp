// The game's executable: picks the host (a window, or headless with a scenario script),
// builds the main window and runs it until it is closed.

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "autoplay/autoplay.h"
#include "autoplay/monkey.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/forms/events.h"
#include "platform/files.h"
#include "platform/files_lock.h"
#include "platform/language.h"
#include "platform/media/media.h"
#include "platform/forms/forms.h"
#include "platform/settings/settings_file.h"
#include "platform/settings/settings_screen.h"
#include "platform/settings/settings_state.h"
#include "platform/text.h"
#include "persist/save_load.h"
#include "scenes/opening.h"
#include "shell/form1.h"
#include "core/program_state.h"
#include "shell/host_options.h"
#include "shell/modules.h"
#include "core/random.h"
#include "runner/runner.h"
#include "core/wait.h"

namespace {

std::string env_text(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? value : "";
}

// Benchmark hook: VELDRAN_BENCH_WAIT=N times N waits of 40 ms in the real window and prints each
// one's real length in milliseconds (bench/shell_timing.py reads them).
int bench_waits(int count) {
    Form_Load();
    for (int i = 0; i < count; ++i) {
        auto start = std::chrono::steady_clock::now();
        Wait(40);
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        std::cout << took.count() << "\n";
    }
    return 0;
}

// Benchmark hook: VELDRAN_BENCH_STARTUP=1 runs the window until the first title frame is on
// the screen, prints that moment on the monotonic clock in milliseconds and ends
// (bench/startup.py compares it with the moment it started the program).
int bench_startup() {
    Form_Load();
    while (TitleScroll[0] == 0 || platform::Present_Due()) platform::Do_Events_Until(platform::Tick() + 1000);
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::cout << std::fixed << "first title frame " << std::chrono::duration<double, std::milli>(now).count() << "\n";
    return 0;
}

int run_window() {
    try {
        Form_Load();
        for (;;) platform::Do_Events_Until(platform::Tick() + 1000);
    } catch (const platform::Program_End&) {
    }
    return 0;
}

int run_script(const std::string& file, bool in_window) {
    std::vector<ScriptLine> lines;
    if (!Load_Script_File(file, "veldran", lines)) return kScriptMalformed;
    // In the real window, input comes from the desktop: a script may only wait, check, set,
    // call and answer message boxes, and press the buttons of a controller that the window
    // plugs in for it (they come back through SDL as a real controller's).
    bool pads = false;
    for (const ScriptLine& l : lines) {
        bool pad = std::holds_alternative<script::Pad>(l.command);
        pads = pads || pad;
        if (in_window && script::Is_Input(l.command) && !pad) {
            std::cerr << "veldran: " << file << ": " << l.where << ": --window-script cannot send input\n";
            return kScriptMalformed;
        }
    }
    if (in_window && pads && !platform::Host().plug_test_pad()) return kScriptFailed;
    return Run_Script(lines, Form_Load, Form_Unload);
}

// A test hook, not in --help: "--window-script FILE" runs a scenario script against the real
// window and audio device (the recorded-audio test and the sound bench use it).
std::string take_window_script(std::vector<std::string>& args) {
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] != "--window-script") continue;
        std::string file = args[i + 1];
        args.erase(args.begin() + long(i), args.begin() + long(i) + 2);
        return file;
    }
    return {};
}

// The settings file: the one --settings names, else the player's own, but none for the headless
// runs (no test may depend on a player's file).  The command line overrides it for this run.
platform::HostSettings load_settings(const HostOptions& opt) {
    std::string path = opt.settings;
    if (path.empty() && !opt.headless) path = platform::Default_Settings_Path(env_text);
    platform::SettingsFile file;
    if (!path.empty()) file = platform::Load_Settings_File(path);
    for (const std::string& p : file.messages) std::cerr << "veldran: " << p << "\n";
    platform::HostSettings in_force = file.settings;
    if (opt.scale > 0) in_force.scale = opt.scale;
    if (opt.fullscreen) in_force.fullscreen = true;
    platform::Use_Settings(in_force, file.settings, path, file.text, file.not_writable);
    return in_force;
}

// The language of this run: --lang, else the settings file's, "auto" being the desktop's. The
// headless runs without a named settings file speak Japanese, whatever the machine's is.  False
// when --lang names a language without a catalogue; the settings file's is only reported.
bool choose_language(const HostOptions& opt, const platform::HostSettings& settings) {
    std::string wanted = !opt.language.empty()                  ? opt.language
                         : opt.headless && opt.settings.empty() ? std::string(platform::kJapanese)
                                                                : settings.language;
    std::vector<std::string> available = platform::Languages();
    if (wanted == "auto")
        wanted = platform::Language_From_Environment([](const char* name) { return env_text(name); }, available);
    std::string error;
    if (std::find(available.begin(), available.end(), wanted) == available.end()) {
        std::string list;
        for (const std::string& code : available) list += " " + code;
        error = "there is no catalogue for the language '" + wanted + "' (languages:" + list + ")";
    } else if (platform::Set_Language(wanted, error)) {
        return true;
    }
    std::cerr << "veldran: " << error << (opt.language.empty() ? "; the game speaks Japanese" : "") << "\n";
    return opt.language.empty();
}

constexpr int kTestSoundWave = 104;  // the settings screen's test sound: the sound of a blow

}  // namespace

int main(int argc, char** argv) {
    try {
        Register_All_Names();
    } catch (const std::logic_error& e) {
        std::cerr << "veldran: " << e.what() << "\n";
        return 1;
    }
    HostOptions opt;
    std::string error;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string window_script = take_window_script(args);
    if (!Parse_Host_Options(args, opt, error)) {
        std::cerr << "veldran: " << error << "\n";
        return 2;
    }
    if (opt.version) { std::cout << "veldran 0.1.0\n"; return 0; }
    if (opt.headless && opt.script.empty() && !opt.autoplay && !opt.monkey && !opt.help) {
        std::cerr << "veldran: --headless needs --script FILE, --autoplay or --monkey\n";
        return 2;
    }
    platform::Set_Program_Folder(opt.data_dir.empty() ? platform::Executable_Folder() : opt.data_dir);
    if (opt.help) {  // in the language the game would speak
        if (!choose_language(opt, load_settings(opt))) return 2;
        std::cout << Host_Usage(opt.settings.empty() ? platform::Default_Settings_Path(env_text) : opt.settings);
        return 0;
    }
    // The save stays with the program folder when that can be written to (and so follows it
    // should a run move it); otherwise it lives in the player's data folder.  The monkey saves
    // into its scratch copy, never over the player's save.
    if (!opt.monkey) {
        std::string save = Choose_Save_Folder(platform::Program_Folder(), env_text, Folder_Is_Writable);
        if (save != platform::Program_Folder()) Set_Save_Folder(save);
    }
    if (!platform::Init_Fonts(error)) {
        std::cerr << "veldran: " << error << "\n";
        return 1;
    }
    Set_Fixed_Seed(opt.has_seed, opt.seed);
    platform::HostSettings settings = load_settings(opt);
    if (!choose_language(opt, settings)) return 2;
    try {
        if (opt.headless) {
            platform::Set_Host(platform::Make_Headless_Host());
            platform::Host().set_window(settings.scale, settings.fullscreen);
        } else {
            platform::Set_Host(platform::Make_Sdl_Host(settings.scale, "VELDRAN", settings.fullscreen));
        }
    } catch (const std::exception& e) {
        std::cerr << "veldran: " << e.what() << "\n";
        return 1;
    }
    // Two games in one folder would save over each other: once its window is up, a game holds
    // its save folder, and a second one says so and does not save.  Headless runs take the
    // folder only when they save, so that scripts and tests can share a program folder.
    if (!opt.monkey && !opt.headless) {
        std::string why;
        if (platform::Hold_Folder(Save_Folder(), why) == platform::FolderHold::Busy)
            std::cerr << "veldran: " << why << "; this game does not save while that one runs\n";
    }
    platform::Apply_Settings();
    Build_Form1();
    CommandLine = opt.command_line;
    // The window opens its audio device while the game waits before its first tick, not in
    // it; with neither music nor effects ("-m -w") it never opens one.
    bool sound = CommandLine.find("-m") == std::string::npos || CommandLine.find("-w") == std::string::npos;
    if (!opt.headless && sound) platform::Do_When_Idle(platform::Media_Prepare);
    // "-w" keeps every effect silent for the whole run, the settings screen's test sound too.
    platform::Install_Settings_Screen(kTestSoundWave, CommandLine.find("-w") == std::string::npos);
    if (const char* n = std::getenv("VELDRAN_BENCH_WAIT"); n && !opt.headless) return bench_waits(std::atoi(n));
    if (std::getenv("VELDRAN_BENCH_STARTUP") && !opt.headless) return bench_startup();
    if (!window_script.empty() && !opt.headless) return run_script(window_script, true);
    if (opt.autoplay) {
        AutoplayInput input = opt.input == "keys" ? AutoplayInput::Keys
                              : opt.input == "pad" ? AutoplayInput::Pad
                                                   : AutoplayInput::KeysAndClicks;
        return Run_Autoplay(AutoplayOptions{opt.seed, opt.report, input});
    }
    if (opt.monkey) return Run_Monkey(MonkeyOptions{opt.seed, opt.hours});
    return opt.headless ? run_script(opt.script, false) : run_window();
}
