/*
 * Keeps two tables, state paths and procedures, and turns a script's text into reads, writes and
 * calls on them. Split_Path cuts a path into a pattern for Find_State and the indexes that the
 * entry's get or set takes. Find_Proc gives the entry that Call_Proc checks and runs. Registration
 * has to come before lookup, and Clear_Names leaves pointers from earlier lookups dangling.
 */
#include "core/registry.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace {

// Built on first use, so a registration that runs during static initialization still finds a
// constructed map.
std::map<std::string, StateEntry>& states() {
    static std::map<std::string, StateEntry> all;  // every named state value
    return all;
}

std::map<std::string, ProcEntry>& procs() {
    static std::map<std::string, ProcEntry> all;  // every callable procedure
    return all;
}

// A whole decimal integer: an optional sign and digits, nothing else.
bool is_integer(const std::string& s) {
    size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    // Refuses an empty text and a lone sign.
    if (i >= s.size()) return false;
    for (; i < s.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

}  // namespace

void Register_State(const std::string& pattern, StateEntry entry) {
    // emplace leaves an existing entry as it was, so the first registration survives the
    // exception.
    if (!states().emplace(pattern, std::move(entry)).second)
        throw std::logic_error("the state name " + pattern + " is registered twice");
}

size_t Checked_Index(int64_t index, size_t count) {
    // The sign is tested first because the cast would turn -1 into a huge number.
    if (index < 0 || uint64_t(index) >= count)
        throw std::out_of_range("index " + std::to_string(index) + " is outside 0.." + std::to_string(count - 1));
    return size_t(index);
}

void Register_Computed(const std::string& pattern, std::function<StateValue(const Indexes&)> get) {
    // The null setter is what marks the entry read-only.
    Register_State(pattern, StateEntry{std::move(get), nullptr});
}

ProcEntry& Register_Proc(const std::string& name, size_t min_args, size_t max_args, Proc call) {
    auto [it, added] = procs().emplace(name, ProcEntry{std::move(call), min_args, max_args, nullptr});
    if (!added) throw std::logic_error("the procedure " + name + " is registered twice");
    // Map nodes don't move, so the reference stays good while more procedures are added, and
    // Requires can be chained on it.
    return it->second;
}

int64_t Arg_Integer(const std::string& text, size_t position, int64_t lo, int64_t hi) {
    const std::string which = "argument " + std::to_string(position);
    // Checked before strtoll, which by itself would skip leading blanks and stop quietly at
    // trailing text.
    if (!is_integer(text)) throw std::invalid_argument(which + " must be a whole number, not \"" + text + "\"");
    // strtoll sets errno only on failure, so an old ERANGE would otherwise count against a good
    // number.
    errno = 0;
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || v < lo || v > hi)
        throw std::out_of_range(which + ": " + text + " does not fit (" + std::to_string(lo) + ".." +
                                std::to_string(hi) + ")");
    return v;
}

double Arg_Double(const std::string& text, size_t position) {
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    // The whole text has to be consumed: "1.5x" stops at the x and is refused.
    if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE)
        throw std::invalid_argument("argument " + std::to_string(position) + " must be a number, not \"" + text + "\"");
    return v;
}

StateValue Call_Proc(const std::string& name, const ProcEntry& proc, const ProcArgs& args) {
    if (args.size() < proc.min_args || args.size() > proc.max_args) {
        std::string wanted = proc.min_args == proc.max_args
                                 ? std::to_string(proc.min_args)
                                 : std::to_string(proc.min_args) + " to " + std::to_string(proc.max_args);
        throw std::invalid_argument(name + " takes " + wanted + (proc.max_args == 1 ? " argument" : " arguments") +
                                    ", not " + std::to_string(args.size()));
    }
    if (proc.not_yet) {
        // Asked on every call, since the answer can change as the game goes on; an empty text lets
        // the call through.
        std::string why = proc.not_yet();
        if (!why.empty()) throw std::runtime_error(name + " cannot run yet: " + why);
    }
    try {
        return proc.call(args);
    } catch (const std::exception& e) {
        // Puts the procedure's name before the message; the caller sees std::runtime_error
        // whatever type was thrown, argument errors included.
        throw std::runtime_error(name + ": " + e.what());
    }
}

// Works left to right: "AutoMap(7, 3,1)" gives "AutoMap(#,#,#)" and {7, 3, 1}. On false both
// outputs may be half filled.
bool Split_Path(const std::string& path, std::string& pattern, Indexes& indexes) {
    pattern.clear();
    indexes.clear();
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '(') {
            pattern += path[i];
            continue;
        }
        size_t close = path.find(')', i);
        if (close == std::string::npos) return false;
        std::string inside = path.substr(i + 1, close - i - 1);
        pattern += '(';
        size_t start = 0;
        for (;;) {
            size_t comma = inside.find(',', start);
            std::string part = inside.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            while (!part.empty() && part.front() == ' ') part.erase(part.begin());
            while (!part.empty() && part.back() == ' ') part.pop_back();
            // A plus sign is refused here although is_integer takes it; "-1" passes and is left to
            // the entry's own range check.
            if (part.empty() || part[0] == '+' || !is_integer(part)) return false;
            errno = 0;
            long long index = std::strtoll(part.c_str(), nullptr, 10);
            if (errno == ERANGE) return false;  // more than 64 bits: no path has such an index
            indexes.push_back(index);
            pattern += '#';
            if (comma == std::string::npos) break;
            pattern += ',';
            start = comma + 1;
        }
        pattern += ')';
        // Continues from the closing bracket, which the loop's increment then steps over, so text
        // such as ".HP" is copied next.
        i = close;
    }
    return true;
}

const StateEntry* Find_State(const std::string& pattern) {
    auto it = states().find(pattern);
    return it == states().end() ? nullptr : &it->second;
}

const ProcEntry* Find_Proc(const std::string& name) {
    auto it = procs().find(name);
    return it == procs().end() ? nullptr : &it->second;
}

const std::map<std::string, StateEntry>& All_State() { return states(); }

std::vector<std::string> Proc_Names() {
    std::vector<std::string> names;
    for (auto& [name, _] : procs()) names.push_back(name);
    return names;
}

void Clear_Names() {
    states().clear();
    procs().clear();
}
