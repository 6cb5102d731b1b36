#pragma once
// A scenario script as typed commands: every line is parsed and checked once, when the script
// is read, into one of the commands below.  The grammar is documented in
// docs/scenario-runner.md.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/registry.h"
#include "platform/forms/pad.h"

namespace script {

// Milliseconds of a wait, a key press or a timeout: the virtual clock's differences hold
// 0..2147483647.
constexpr int64_t kMaxMs = 2147483647;
constexpr int32_t kDefaultPressMs = 60;        // key-down to key-up of a `press`
constexpr int32_t kDefaultTimeoutMs = 600000;  // an `until` without `timeout`

enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Contains };

// A VALUE of a condition or a `set`: an integer or a double-quoted text.
struct Value {
    bool is_text = false;
    int64_t number = 0;
    std::string text;
    StateValue State() const { return is_text ? StateValue(text) : StateValue(number); }
    std::string Written() const;  // as a script writes it: 42, "a \"b\""
};

struct Condition {
    std::string path;
    Op op = Op::Equal;
    Value value;
    std::string Written() const;  // PATH OP VALUE
};

struct Wait {
    int32_t ms = 0;
};
enum class Motion { Press, Down, Up };  // down now and up later, down only, up only
struct Key {
    Motion motion = Motion::Press;
    int code = 0;
    bool shift = false;                    // "Shift+Tab": Shift held with the key
    int32_t release_ms = kDefaultPressMs;  // a press only
};
struct Pad {
    Motion motion = Motion::Press;
    platform::PadButton button = platform::PadButton::A;
    int32_t release_ms = kDefaultPressMs;  // a press only
};
struct Click {
    std::string target;
};
struct Wheel {
    std::string control;
    int notches = 0;
};
struct ClickAt {
    int x = 0, y = 0;
    bool right = false;
};  // a place of the window picture
struct Type {
    std::string box, text;
};
struct Until {
    Condition condition;
    int32_t timeout_ms = kDefaultTimeoutMs;
};
struct Expect {
    Condition condition;
};
struct Set {
    std::string path;
    Value value;
};
struct Call {
    std::string proc;
    std::vector<std::string> args;
};
struct Dump {
    std::vector<std::string> paths;
};
struct Shot {
    std::string file;
};

using Command = std::variant<Wait, Key, Pad, Click, Wheel, ClickAt, Type, Until, Expect, Set, Call, Dump, Shot>;

struct Line {
    int number = 0;     // line number in the script file (an included line: of the include line)
    std::string where;  // "script line 12", or "script line 2, map_start.vscn line 5"
    std::string text;   // the line as written, without its end
    Command command;
};

// Input that a player sends (keys, pad buttons, clicks, the wheel, typing); a click on a
// message box button is no such input: it answers the box.
bool Is_Input(const Command& c);
// A line that a `call` lets run while it waits on a message box: `click MsgBox.*` and
// `expect MsgBox.*`.
bool Answers_Message_Box(const Command& c);

// The operator a word names ("==", "contains"), if any.
std::optional<Op> Op_Of(const std::string& word);

}  // namespace script

using ScriptLine = script::Line;

// Parses a whole script; false and a message naming the line and saying what was expected on
// a malformed line.  `folder` is where an `include FILE` line finds a relative FILE.
bool Parse_Script(const std::string& text, std::vector<ScriptLine>& lines, std::string& error,
                  const std::string& folder = ".");

int Key_Code_Of(const std::string& name);  // 0 when unknown
