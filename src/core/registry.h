#pragma once
// Names of state values and procedures, for the scenario runner: `dump`, `expect`, `set`
// and `call` reach the game through these tables.  Each module registers its own state and
// public procedures in its Register_*_Names function; the program calls them all at start
// (shell/modules.h).  A name registered twice is an error (std::logic_error).
//
// One way for each kind of name:
//   Register_Value("BattlePhase", &BattlePhase)            a cell (any integer type or text)
//   Register_Array("ShopPrices(#)", &ShopPrices)           a std::array, by index
//   Register_Record("Chara(#)", pick)                      every field of a record (core/fields.h)
//   Register_Computed("Sound.Playing", get)                a read-only value worked out on reading
//   VELDRAN_PROC(Load_Record)                              a procedure, its name and argument
//                                                          types taken from the function itself
//   Register_Proc("Check_Limits", 0, 0, call)              a procedure that needs its own wrapper
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/fields.h"

using StateValue = std::variant<int64_t, std::string>;
using Indexes = std::vector<int64_t>;

// Reading may throw std::out_of_range (an index outside its array) or std::invalid_argument;
// writing also throws when the value does not fit the cell.  The messages are for the player
// of a script: they say what was expected.
struct StateEntry {
    std::function<StateValue(const Indexes&)> get;
    std::function<void(const Indexes&, const StateValue&)> set;  // null: read-only
};

enum class Access { ReadWrite, ReadOnly };

// pattern: the path with every index written as "#": "Chara(#).HP", "AutoMap(#,#,#)".
void Register_State(const std::string& pattern, StateEntry entry);

// ---------------------------------------------------------------- values and cells

// The element an index picks out of `count`; std::out_of_range names the valid range.
size_t Checked_Index(int64_t index, size_t count);

// The range of an integer type, as 64-bit numbers (the widest unsigned types stop at the
// largest signed one: no script writes more).
template <class T>
constexpr int64_t Lowest_Of() {
    return int64_t(std::numeric_limits<T>::min());
}
template <class T>
constexpr int64_t Highest_Of() {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(int64_t)) return std::numeric_limits<int64_t>::max();
    else return int64_t(std::numeric_limits<T>::max());
}

// A value for a cell of type T: an integer cell takes a number within its range, a text cell
// takes a text or a number (written as its decimal text).
template <class T>
T To_Cell(const StateValue& v) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (auto* s = std::get_if<std::string>(&v)) return *s;
        return std::to_string(std::get<int64_t>(v));
    } else {
        static_assert(std::is_integral_v<T>);
        const int64_t* n = std::get_if<int64_t>(&v);
        if (!n) throw std::invalid_argument("a number is expected");
        constexpr int64_t lo = Lowest_Of<T>(), hi = Highest_Of<T>();
        if (*n < lo || *n > hi)
            throw std::out_of_range(std::to_string(*n) + " does not fit (" + std::to_string(lo) + ".." +
                                    std::to_string(hi) + ")");
        return T(*n);
    }
}

template <class T>
StateValue From_Cell(const T& cell) {
    if constexpr (std::is_same_v<T, std::string>) return StateValue(cell);
    else return StateValue(int64_t(cell));
}

// A cell found by the indexes of the path ("Chara(#).HP" finds Chara[ix[0]].HP).
template <class T, class Find>
StateEntry Cell_Entry(Find find, Access access) {
    StateEntry e;
    e.get = [find](const Indexes& ix) { return From_Cell<T>(find(ix)); };
    if (access == Access::ReadWrite)
        e.set = [find](const Indexes& ix, const StateValue& v) { find(ix) = To_Cell<T>(v); };
    return e;
}

template <class T>
void Register_Value(const std::string& name, T* cell, Access access = Access::ReadWrite) {
    Register_State(name, Cell_Entry<T>([cell](const Indexes&) -> T& { return *cell; }, access));
}

template <class T, size_t N>
void Register_Array(const std::string& pattern, std::array<T, N>* cells, Access access = Access::ReadWrite) {
    Register_State(
        pattern,
        Cell_Entry<T>([cells](const Indexes& ix) -> T& { return (*cells)[Checked_Index(ix.back(), N)]; }, access));
}

void Register_Computed(const std::string& pattern, std::function<StateValue(const Indexes&)> get);
inline void Register_Computed(const std::string& name, const std::function<StateValue()>& get) {
    Register_Computed(name, [get](const Indexes&) { return get(); });
}

// Every field of a record under prefix + "." + its name, nested records and arrays included
// ("Chara(#).Waza.Name", "GameProgress.FloorEventDone(#)").  `pick` finds the record from the
// path's leading indexes; an array field takes the last one.
template <class R, class Pick>
void Register_Record(const std::string& prefix, Pick pick, Access access = Access::ReadWrite) {
    Fields<R>::visit([&](const char* name, auto member) {
        using F = std::remove_reference_t<decltype(std::declval<R&>().*member)>;
        const std::string path = prefix + "." + name;
        if constexpr (Is_Record_v<F>) {
            Register_Record<F>(
                path, [pick, member](const Indexes& ix) -> F& { return pick(ix).*member; }, access);
        } else if constexpr (Is_Std_Array_v<F>) {
            using E = typename F::value_type;
            Register_State(path + "(#)", Cell_Entry<E>(
                                             [pick, member](const Indexes& ix) -> E& {
                                                 F& cells = pick(ix).*member;
                                                 return cells[Checked_Index(ix.back(), cells.size())];
                                             },
                                             access));
        } else {
            Register_State(path,
                           Cell_Entry<F>([pick, member](const Indexes& ix) -> F& { return pick(ix).*member; }, access));
        }
    });
}

// A record that stands alone ("GameProgress", "Record").
template <class R>
void Register_Record(const std::string& prefix, R* record, Access access = Access::ReadWrite) {
    Register_Record<R>(
        prefix, [record](const Indexes&) -> R& { return *record; }, access);
}

// Every record of an array, by its index ("Effect(#)" then "Effect(#).Kind" ...).
template <class R, size_t N>
void Register_Record(const std::string& pattern, std::array<R, N>* records, Access access = Access::ReadWrite) {
    Register_Record<R>(
        pattern, [records](const Indexes& ix) -> R& { return (*records)[Checked_Index(ix.front(), N)]; }, access);
}

// ---------------------------------------------------------------- procedures

using ProcArgs = std::vector<std::string>;
using Proc = std::function<StateValue(const ProcArgs&)>;

struct ProcEntry {
    Proc call;  // gets between min_args and max_args arguments
    size_t min_args = 0;
    size_t max_args = 0;
    std::function<std::string()> not_yet;  // why the procedure cannot run now ("" when it can)

    // Refuses the call while `why_not` gives a reason (a procedure that needs the game
    // setting, the opening, a battle...).
    ProcEntry& Requires(std::function<std::string()> why_not) {
        not_yet = std::move(why_not);
        return *this;
    }
};

ProcEntry& Register_Proc(const std::string& name, size_t min_args, size_t max_args, Proc call);

// Argument `position` (1-based) as the procedure's parameter type: integers within the type's
// range, doubles, texts as given; std::invalid_argument or std::out_of_range otherwise.
int64_t Arg_Integer(const std::string& text, size_t position, int64_t lo, int64_t hi);
double Arg_Double(const std::string& text, size_t position);

template <class T>
T Arg_As(const std::string& text, size_t position) {
    using V = std::remove_cv_t<std::remove_reference_t<T>>;
    if constexpr (std::is_same_v<V, std::string>) return text;
    else if constexpr (std::is_floating_point_v<V>) return V(Arg_Double(text, position));
    else {
        static_assert(std::is_integral_v<V>, "a procedure argument is an integer, a double or a text");
        return V(Arg_Integer(text, position, Lowest_Of<V>(), Highest_Of<V>()));
    }
}

template <class R>
StateValue Proc_Result(R&& r) {
    using V = std::remove_cv_t<std::remove_reference_t<R>>;
    if constexpr (std::is_same_v<V, std::string>) return StateValue(std::string(r));
    else return StateValue(int64_t(r));
}

// Registers fn under `name` with its parameters converted from the call's arguments.  Values
// after fn are defaults for the last parameters ("Nor" for Enter_Battle's kind).
template <class R, class... A, class... D>
ProcEntry& Register_Function(const std::string& name, R (*fn)(A...), D&&... defaults) {
    constexpr size_t count = sizeof...(A), optional = sizeof...(D);
    static_assert(optional <= count, "more defaults than parameters");
    [[maybe_unused]] auto text_of = [](const auto& d) {
        if constexpr (std::is_arithmetic_v<std::decay_t<decltype(d)>>) return std::to_string(d);
        else return std::string(d);
    };
    std::vector<std::string> fallback{text_of(defaults)...};
    Proc call = [fn, fallback](const ProcArgs& given) {
        ProcArgs args = given;
        // The defaults fill the last parameters that the call leaves out.
        for (size_t i = args.size(); i < count; ++i) args.push_back(fallback.at(i - (count - optional)));
        return [&]<size_t... I>(std::index_sequence<I...>) {
            if constexpr (std::is_void_v<R>) {
                fn(Arg_As<A>(args[I], I + 1)...);
                return StateValue(int64_t(0));
            } else {
                return Proc_Result(fn(Arg_As<A>(args[I], I + 1)...));
            }
        }
        (std::index_sequence_for<A...>{});
    };
    return Register_Proc(name, count - optional, count, std::move(call));
}

// Calls a registered procedure as the runner does: the number of arguments and the
// procedure's precondition are checked first.  What is wrong comes back as an exception
// whose message names the procedure.
StateValue Call_Proc(const std::string& name, const ProcEntry& proc, const ProcArgs& args);

// A procedure under its own name: VELDRAN_PROC(Load_Record), VELDRAN_PROC(Enter_Battle, "Nor").
#define VELDRAN_PROC(fn, ...) Register_Function(#fn, fn __VA_OPT__(, ) __VA_ARGS__)

// ---------------------------------------------------------------- lookup

// Splits "Chara(0).HP" into the pattern "Chara(#).HP" and the indexes {0}; false when an
// index is not an integer of 64 bits.
bool Split_Path(const std::string& path, std::string& pattern, Indexes& indexes);
const StateEntry* Find_State(const std::string& pattern);
const ProcEntry* Find_Proc(const std::string& name);
const std::map<std::string, StateEntry>& All_State();
std::vector<std::string> Proc_Names();

// Empties both tables (before the names are registered again).
void Clear_Names();
