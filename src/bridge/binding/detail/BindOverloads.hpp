// BindOverloads: one script function per member name, choosing among its overloads.
#pragma once

#include <array>
#include <lua.hpp>
#include <string>
#include <type_traits>

#include "bridge/binding/detail/BindCall.hpp"
#include "bridge/binding/detail/EngineThread.hpp"
#include "bridge/binding/detail/FixedName.hpp"
#include "bridge/marshal/Marshal.hpp"
#include "bridge/marshal/TarvixObject.hpp"
#include "bridge/state/LuaDLL.hpp"

namespace tarvix::bridge::detail {

// Overloads are tried in ascending order of position count, equal counts in declaration order. One
// whose count no other shares is taken on the count alone; the others when every argument fits.
template <class... Calls>
struct OverloadSet {
    static_assert(!(Calls::takesList || ...), "a member taking a parameter list has no other overloads");

    struct Entry {
        int count;                         // stack values the overload takes
        bool unique;                       // no other overload takes as many
        bool (*match)(lua_State*, int n);  // count and argument test
        LuaCSFunction invoke;              // answers true and the results
        LuaCSFunction invokeBare;          // answers the results alone
    };

    static constexpr std::array<Entry, sizeof...(Calls)> entries = [] {
        std::array<Entry, sizeof...(Calls)> list{
            Entry{Calls::positionCount, true, &Calls::match, &Calls::invoke, &Calls::invokeBare}...};
        for (size_t i = 1; i < list.size(); ++i)  // stable insertion sort by count
            for (size_t j = i; j > 0 && list[j - 1].count > list[j].count; --j)
                std::swap(list[j - 1], list[j]);
        for (size_t i = 0; i + 1 < list.size(); ++i)
            if (list[i].count == list[i + 1].count) list[i].unique = list[i + 1].unique = false;
        return list;
    }();

    // The overload to run for `n` stack values, or null when none fits.
    static const Entry* select(lua_State* L, int n) {
        for (const Entry& entry : entries)
            if (entry.unique ? n == entry.count : entry.match(L, n)) return &entry;
        return nullptr;
    }
};

// A method, static method, operator or accessor of T: a single overload runs without a count test.
// It raises its failure itself, as the check closure would (see TarvixObject::raising), so it is
// stored as a plain function: a call costs no script-side wrapper and a success no result flag.
template <class T, FixedName Name, class... Calls>
struct MemberFunction {
    static int call(lua_State* L) {
        return TarvixObject::raising(L, [L] {
            checkEngineThread<T>(Name.view());
            if constexpr (sizeof...(Calls) == 1) {
                return (Calls::invokeBare(L), ...);
            } else {
                if (const auto* overload = OverloadSet<Calls...>::select(L, lua_gettop(L)))
                    return overload->invokeBare(L);
                TarvixObject::error(L,
                                    "No matched override function " + std::string(Name.view()) + " to call");
                return TarvixObject::failed;
            }
        });
    }
};

// The "__call" of a class with constructors. A value type also answers its default value: to every
// call when it declares no constructor, to a call without arguments when it declares several.
template <class T, class... Calls>
struct Constructor {
    static int call(lua_State* L) {
        return TarvixObject::guard(L, [L] {
            constexpr bool valueType = !kIsObjectClass<T>;
            if constexpr (!valueType) checkEngineThread<T>("ctor");
            if constexpr (valueType && sizeof...(Calls) == 0) {
                return answerDefault(L);
            } else if constexpr (sizeof...(Calls) == 1) {
                return (Calls::invoke(L), ...);
            } else {
                const int n = lua_gettop(L);
                if (valueType && n == 1) return answerDefault(L);
                if (const auto* overload = OverloadSet<Calls...>::select(L, n)) return overload->invoke(L);
                return TarvixObject::error(L, "New object failed.");
            }
        });
    }

private:
    static int answerDefault(lua_State* L) {
        if constexpr (kIsObjectClass<T>) {
            return TarvixObject::error(L, "New object failed.");
        } else {
            lua_pushboolean(L, 1);
            Marshal<T>::push(L, T{});
            return 2;
        }
    }
};

// The member function and constructor over a list of calls (see CallsOf).
template <class T, FixedName Name, class Calls>
struct MemberFunctionOver;
template <class T, FixedName Name, class... Calls>
struct MemberFunctionOver<T, Name, TypeList<Calls...>> {
    using type = MemberFunction<T, Name, Calls...>;
};
template <class T, class Calls>
struct ConstructorOver;
template <class T, class... Calls>
struct ConstructorOver<T, TypeList<Calls...>> {
    using type = Constructor<T, Calls...>;
};

}  // namespace tarvix::bridge::detail
