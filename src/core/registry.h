#pragma once
// Names of state values and procedures, for the scenario runner: `dump`, `expect`, `set`
// and `call` reach the game through these tables.  Each module registers its own state and
// public procedures in its Register_*_Names function; the program calls them all at start
// (shell/modules.h).  A name registered twice is an error (std::logic_error).
#include <array>
#include <cstdint>
#include <stdexcept>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

using StateValue = std::variant<int64_t, std::string>;
using Indexes = std::vector<int>;

struct StateEntry {
    std::function<StateValue(const Indexes&)> get;          // may throw std::out_of_range
    std::function<void(const Indexes&, const StateValue&)> set;  // null: read-only
};

// pattern: the path with every index written as "#": "Chara(#).HP", "AutoMap(#,#,#)".
void Register_State(const std::string& pattern, StateEntry entry);
void Register_Int(const std::string& name, int32_t* cell);
void Register_Int(const std::string& name, int16_t* cell);
void Register_Int(const std::string& name, uint8_t* cell);
void Register_Text(const std::string& name, std::string* cell);

using ProcArgs = std::vector<std::string>;
using Proc = std::function<StateValue(const ProcArgs&)>;
void Register_Proc(const std::string& name, Proc proc);
// A procedure without arguments or result (the runner prints 0 as its result).
Proc Plain_Proc(void (*fn)());

// An array of numbers under a pattern "Name(#)"; an index outside it is an error.
template <class T, size_t N>
StateEntry Array_Entry(std::array<T, N>* cells, const std::string& name) {
    auto cell = [cells, name](const Indexes& ix) -> T& {
        if (ix.size() != 1 || ix[0] < 0 || size_t(ix[0]) >= N) throw std::out_of_range(name + " index out of range");
        return (*cells)[size_t(ix[0])];
    };
    return {[cell](const Indexes& ix) { return StateValue(int64_t(cell(ix))); },
            [cell](const Indexes& ix, const StateValue& v) { cell(ix) = T(std::get<int64_t>(v)); }};
}

// Splits "Chara(0).HP" into the pattern "Chara(#).HP" and the indexes {0}; false when an
// index is not an integer.
bool Split_Path(const std::string& path, std::string& pattern, Indexes& indexes);
const StateEntry* Find_State(const std::string& pattern);
const Proc* Find_Proc(const std::string& name);
const std::map<std::string, StateEntry>& All_State();
std::vector<std::string> Proc_Names();

// Argument helpers for procedures: integers and texts as the runner passes them.
int64_t Arg_Int(const ProcArgs& args, size_t i, int64_t fallback = 0);
std::string Arg_Text(const ProcArgs& args, size_t i, const std::string& fallback = "");

// Empties both tables (before the names are registered again).
void Clear_Names();
