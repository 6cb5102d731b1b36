#pragma once
// A record type's fields, listed once in their stored order.  Fields<R>::visit(v) calls
// v("Name", &R::Name) for every field; the save file's reader and writer, the data files and
// the scenario runner's names all walk this one list, so a field cannot be left out of one
// of them.  A record type declares its list next to itself:
//
//   template <> struct Fields<SkillRecord> {
//       using is_record = void;
//       template <class V> static void visit(V&& v) { v("No", &SkillRecord::No); ... }
//   };
#include <array>
#include <cstddef>
#include <type_traits>

template <class R>
struct Fields;

// A record type with a field list.
template <class T>
constexpr bool Is_Record_v = requires {
    typename Fields<T>::is_record;
};

template <class T>
struct Is_Std_Array : std::false_type {};
template <class T, std::size_t N>
struct Is_Std_Array<std::array<T, N>> : std::true_type {};
template <class T>
constexpr bool Is_Std_Array_v = Is_Std_Array<T>::value;
