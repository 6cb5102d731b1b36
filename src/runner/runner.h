#pragma once
// The headless scenario runner: executes a script of input, checks and state changes
// against the running game on the virtual clock.  The grammar is documented in
// docs/scenario-runner.md; it is the project's acceptance-test interface.
#include <string>
#include <vector>

#include "core/registry.h"
#include "runner/script.h"

// Reads a state path the way the runner does ("Chara(0).HP", "Command9(0).Caption",
// "Tick", "Pixel(3,4)", "MsgBox.Text"...); false and a message when the path is unknown.
bool Read_Path(const std::string& path, StateValue& value, std::string& error);
bool Write_Path(const std::string& path, const StateValue& value, std::string& error);

// Evaluates "PATH OP VALUE"; `actual` gets the value read.
bool Eval_Condition(const std::string& path, script::Op op, const StateValue& expected, bool& result,
                    std::string& actual, std::string& error);
bool Eval_Condition(const std::string& path, const std::string& op, const StateValue& expected, bool& result,
                    std::string& actual, std::string& error);

std::string Json_Value(const StateValue& v);

// Runs the script against the program (its window's load procedure onwards) and returns the
// exit code; at the script's end the window is closed through `unload`, which must end the
// program (the game's Form_Unload, the tool's Form2_Unload).
int Run_Script(const std::vector<ScriptLine>& lines, void (*load)(), void (*unload)());

// Exit codes of a run.
constexpr int kScriptPassed = 0;
constexpr int kScriptFailed = 1;     // a failed check, an unknown name, a bad value, a refused call
constexpr int kScriptMalformed = 2;  // a line the grammar does not allow (nothing ran)

// Reads and parses a script file; false after printing "PROGRAM: ..." on stderr when the file
// cannot be read or a line is malformed (the caller exits with kScriptMalformed).
bool Load_Script_File(const std::string& file, const std::string& program, std::vector<ScriptLine>& lines);
