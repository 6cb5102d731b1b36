#pragma once
// The host's own command-line options; everything else is the game's CommandLine.
#include <cstdint>
#include <string>
#include <vector>

struct HostOptions {
    bool headless = false;
    std::string script;
    bool has_seed = false;
    uint64_t seed = 0;
    int scale = 0;            // 0: the largest of 1..4 that fits the desktop
    bool fullscreen = false;  // start on the whole screen, letterboxed
    std::string data_dir;     // the program folder; empty: the executable's folder
    std::string settings;     // --settings FILE: the settings file to use; empty: the usual one
    bool autoplay = false;    // the autoplayer plays the game (headless)
    std::string report;       // the autoplayer's report file
    std::string input;        // the autoplayer's input: "" keys and clicks, "keys" keys only, "pad" a controller only
    bool monkey = false;      // random keys and clicks for a number of virtual hours (headless)
    double hours = 4;         // the monkey's virtual hours
    std::string language;     // --lang: "ja", a catalogue's code or "auto"; empty: the settings'
    bool help = false;
    bool version = false;
    std::string command_line; // the game's arguments joined with single blanks
};

// Parses argv[1..]; false and a one-line message on a bad option value.
bool Parse_Host_Options(const std::vector<std::string>& args, HostOptions& out, std::string& error);
// The help text; `settings_path` is the settings file this run would use.
std::string Host_Usage(const std::string& settings_path);
