#include "core/registry.h"

#include <cctype>
#include <stdexcept>

namespace {

std::map<std::string, StateEntry>& states() {
    static std::map<std::string, StateEntry> all;  // every named state value
    return all;
}

std::map<std::string, Proc>& procs() {
    static std::map<std::string, Proc> all;  // every callable procedure
    return all;
}

template <class T>
StateEntry int_entry(T* cell) {
    return {[cell](const Indexes&) { return StateValue(int64_t(*cell)); },
            [cell](const Indexes&, const StateValue& v) {
                if (auto* i = std::get_if<int64_t>(&v)) *cell = T(*i);
                else throw std::invalid_argument("a number is expected");
            }};
}

}  // namespace

void Register_State(const std::string& pattern, StateEntry entry) {
    if (!states().emplace(pattern, std::move(entry)).second)
        throw std::logic_error("the state name " + pattern + " is registered twice");
}
void Register_Int(const std::string& name, int32_t* cell) { Register_State(name, int_entry(cell)); }
void Register_Int(const std::string& name, int16_t* cell) { Register_State(name, int_entry(cell)); }
void Register_Int(const std::string& name, uint8_t* cell) { Register_State(name, int_entry(cell)); }

void Register_Text(const std::string& name, std::string* cell) {
    Register_State(name, {[cell](const Indexes&) { return StateValue(*cell); },
                          [cell](const Indexes&, const StateValue& v) {
                              if (auto* s = std::get_if<std::string>(&v)) *cell = *s;
                              else *cell = std::to_string(std::get<int64_t>(v));
                          }});
}

void Register_Proc(const std::string& name, Proc proc) {
    if (!procs().emplace(name, std::move(proc)).second)
        throw std::logic_error("the procedure " + name + " is registered twice");
}

void Clear_Names() {
    states().clear();
    procs().clear();
}

Proc Plain_Proc(void (*fn)()) {
    return [fn](const ProcArgs&) {
        fn();
        return StateValue(int64_t(0));
    };
}

bool Split_Path(const std::string& path, std::string& pattern, Indexes& indexes) {
    pattern.clear();
    indexes.clear();
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '(') { pattern += path[i]; continue; }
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
            if (part.empty()) return false;
            size_t k = part[0] == '-' ? 1 : 0;
            if (k == part.size()) return false;
            for (; k < part.size(); ++k)
                if (!std::isdigit(static_cast<unsigned char>(part[k]))) return false;
            indexes.push_back(std::stoi(part));
            pattern += '#';
            if (comma == std::string::npos) break;
            pattern += ',';
            start = comma + 1;
        }
        pattern += ')';
        i = close;
    }
    return true;
}

const StateEntry* Find_State(const std::string& pattern) {
    auto it = states().find(pattern);
    return it == states().end() ? nullptr : &it->second;
}

const Proc* Find_Proc(const std::string& name) {
    auto it = procs().find(name);
    return it == procs().end() ? nullptr : &it->second;
}

const std::map<std::string, StateEntry>& All_State() { return states(); }

std::vector<std::string> Proc_Names() {
    std::vector<std::string> names;
    for (auto& [name, _] : procs()) names.push_back(name);
    return names;
}

int64_t Arg_Int(const ProcArgs& args, size_t i, int64_t fallback) {
    if (i >= args.size()) return fallback;
    try { return std::stoll(args[i]); } catch (...) { throw std::invalid_argument("argument " + std::to_string(i + 1) + " is not a number: " + args[i]); }
}

std::string Arg_Text(const ProcArgs& args, size_t i, const std::string& fallback) {
    return i < args.size() ? args[i] : fallback;
}
