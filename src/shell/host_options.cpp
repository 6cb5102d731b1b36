#include "shell/host_options.h"

#include <cstdlib>

namespace {

bool parse_uint(const std::string& s, uint64_t& out) {
    if (s.empty() || s.size() > 19) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    out = std::stoull(s);
    return true;
}

}  // namespace

bool Parse_Host_Options(const std::vector<std::string>& args, HostOptions& out, std::string& error) {
    std::vector<std::string> game;
    bool has_hours = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) { error = a + " needs a value"; return false; }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") out.headless = true;
        else if (a == "--help") out.help = true;
        else if (a == "--autoplay") out.autoplay = out.headless = true;
        else if (a == "--report") { if (!value(out.report)) return false; }
        else if (a == "--input") {
            if (!value(out.input)) return false;
            if (out.input != "keys" && out.input != "pad") {
                error = "--input needs keys or pad, not '" + out.input + "'";
                return false;
            }
        }
        else if (a == "--monkey") out.monkey = out.headless = true;
        else if (a == "--hours") {
            if (!value(v)) return false;
            char* end = nullptr;
            out.hours = std::strtod(v.c_str(), &end);
            if (v.empty() || *end || !(out.hours > 0 && out.hours <= 1000)) {
                error = "--hours needs a number of virtual hours above 0 and at most 1000, not '" + v + "'";
                return false;
            }
            has_hours = true;
        }
        else if (a == "--version") out.version = true;
        else if (a == "--script") { if (!value(out.script)) return false; }
        else if (a == "--data-dir") { if (!value(out.data_dir)) return false; }
        else if (a == "--settings") { if (!value(out.settings)) return false; }
        else if (a == "--seed") {
            if (!value(v)) return false;
            if (!parse_uint(v, out.seed)) { error = "--seed needs a whole number, not '" + v + "'"; return false; }
            out.has_seed = true;
        } else if (a == "--scale") {
            uint64_t n;
            if (!value(v)) return false;
            if (!parse_uint(v, n) || n < 1 || n > 4) {
                error = "--scale needs a whole number from 1 to 4 (the window is 353 x 261 times it), not '" + v + "'";
                return false;
            }
            out.scale = int(n);
        } else if (a == "--fullscreen") {
            out.fullscreen = true;
        } else if (a.rfind("--", 0) == 0 && a.size() > 2) {
            error = "unknown option " + a + " (see --help)";
            return false;
        } else {
            game.push_back(a);
        }
    }
    for (size_t i = 0; i < game.size(); ++i) out.command_line += (i ? " " : "") + game[i];
    if (!out.script.empty() && !out.headless) { error = "--script needs --headless"; return false; }
    if (!out.script.empty() && out.autoplay) { error = "--script and --autoplay exclude each other"; return false; }
    if (!out.report.empty() && !out.autoplay) { error = "--report needs --autoplay"; return false; }
    if (!out.input.empty() && !out.autoplay) { error = "--input needs --autoplay"; return false; }
    if (out.monkey && (out.autoplay || !out.script.empty())) { error = "--monkey excludes --autoplay and --script"; return false; }
    if (has_hours && !out.monkey) { error = "--hours needs --monkey"; return false; }
    return true;
}

std::string Host_Usage(const std::string& settings_path) {
    return "usage: veldran [--headless --script FILE | --headless --autoplay [--report FILE] [--input keys|pad] |\n"
           "                --headless --monkey [--hours H]] [--seed N] [--scale N]\n"
           "               [--fullscreen] [--settings FILE] [--data-dir DIR] [game arguments]\n"
           "  --headless       run without a window or audio device, on a virtual clock\n"
           "  --script FILE    run a scenario script (see docs/scenario-runner.md)\n"
           "  --autoplay       let the autoplayer play the game to its final screen (headless)\n"
           "  --report FILE    the autoplayer's report (text; a CSV is written beside it)\n"
           "  --input keys     the autoplayer plays by key presses alone (no click, no message-box click)\n"
           "  --input pad      the autoplayer plays by controller buttons alone, through the controller mapping\n"
           "  --monkey         random keys and clicks from the title on, checking the game after every battle\n"
           "                   (headless; plays in a scratch copy of the program folder; exit 1 on a fault)\n"
           "  --hours H        the monkey's virtual hours (default 4)\n"
           "  --seed N         seed the random generator (otherwise the clock seeds it)\n"
           "  --scale N        window scale for this run (default: the settings file's, else the largest of\n"
           "                   1..4 that fits the desktop)\n"
           "  --fullscreen     start on the whole screen for this run (the picture keeps its shape, with black bars)\n"
           "  --settings FILE  read and write this settings file instead of the usual one (the headless runs\n"
           "                   read one only when it is named)\n"
           "  --data-dir DIR   the program folder with the data files and music (default: the executable's folder)\n"
           "  --help, --version\n"
           "game arguments: -m switches the music off, -w the sound effects off\n"
           "\n"
           "keys on the map (the settings can bind others):\n"
           "  arrow keys       walk (hold to keep walking)\n"
           "  Q                status screen\n"
           "  I                item shop\n"
           "  M                auto-map\n"
           "  O                options (music, sound, walking speed, name, the decisive-blow rule)\n"
           "  S / L            save / load the one save slot\n"
           "  Enter, Escape    press the focused button, answer or leave; in scenes any key turns the page\n"
           "anywhere in the window:\n"
           "  F1               settings: scale, whole screen, volumes, keys and controller buttons (also a\n"
           "                   controller's Guide button, or the right mouse button); the game waits meanwhile\n"
           "  Alt+Enter        whole screen on and off\n"
           "  F12              screenshot into veldran/ in your pictures folder\n"
           "  the key left of 1 (` on most keyboards), held: time runs four times faster\n"
           "game controllers work as the keys: d-pad and left stick walk, A is Enter, B Escape, X status,\n"
           "Y shop, Back auto-map, Start options, the shoulders load and save, the left trigger Tab, the right\n"
           "trigger fast-forward, Guide the settings (whose \"quit\" ends the game, as closing the window does)\n"
           "\n"
           "settings file: " +
           (settings_path.empty() ? std::string("none (neither XDG_CONFIG_HOME nor HOME is set)") : settings_path) +
           "\n";
}
