// BindCall: one overload of a bound member: its overload test and its call under the result convention.
#pragma once

#include <cstddef>
#include <lua.hpp>
#include <tuple>
#include <type_traits>
#include <utility>

#include "bridge/TarvixObject.hpp"
#include "bridge/detail/BindSignature.hpp"

namespace tarvix::bridge::detail {

// Where a bound function finds its arguments:
//   Instance     the object (or value) at 1, arguments from 2; a free function takes it first
//   Static       arguments from 1 (static methods and getters, operators)
//   Constructor  the class table at 1, arguments from 2; the function makes the new object
//   StaticSetter the class table at 1, the value at 2
enum class CallMode { Instance, Static, Constructor, StaticSetter };

template <class Params>
struct DropFirst;
template <class First, class... Rest>
struct DropFirst<TypeList<First, Rest...>> {
    using type = TypeList<Rest...>;
    using first = First;
};

template <auto F, CallMode Mode>
constexpr bool kSelfIsParameter =
    (Mode == CallMode::Instance) && std::is_void_v<typename Signature<decltype(F)>::Class>;

template <auto F, CallMode Mode>
using ScriptParams =
    typename std::conditional_t<kSelfIsParameter<F, Mode>, DropFirst<typename Signature<decltype(F)>::Params>,
                                std::type_identity<typename Signature<decltype(F)>::Params>>::type;

// The self argument as the free function's first parameter wants it.
template <class First, class S>
decltype(auto) selfArgument(S& self) {
    if constexpr (std::is_pointer_v<std::remove_cvref_t<First>>)
        return &self;
    else
        return (self);
}

template <class Out>
void pushIfOut(lua_State* L, const typename Param<Out>::Storage& value, int& count) {
    if constexpr (Param<Out>::isOut) {
        pushResult<typename Param<Out>::Value>(L, value);
        ++count;
    }
}

template <class T, auto F, CallMode Mode, class Params = ScriptParams<F, Mode>>
struct Call;

template <class T, auto F, CallMode Mode, class... A>
struct Call<T, F, Mode, TypeList<A...>> {
    using Sig = Signature<decltype(F)>;
    using Result = typename Sig::Result;
    using Arguments = std::tuple<typename Param<A>::Storage...>;

    static constexpr int first = Mode == CallMode::Static ? 1 : 2;
    // Stack values a script passes: the self or class table, then one per parameter, out ones included.
    static constexpr int positionCount = static_cast<int>(sizeof...(A)) + first - 1;

    static bool match(lua_State* L, int n) {
        return n == positionCount && matchFrom(L, std::index_sequence_for<A...>{});
    }

    // Reads, calls and answers; failures propagate to the caller's guard.
    static int invoke(lua_State* L) { return invokeWith(L, std::index_sequence_for<A...>{}); }

private:
    template <size_t... I>
    static bool matchFrom([[maybe_unused]] lua_State* L, std::index_sequence<I...>) {
        return (Param<A>::match(L, first + static_cast<int>(I)) && ...);
    }

    template <size_t... I>
    static int invokeWith(lua_State* L, std::index_sequence<I...> indices) {
        if constexpr (Mode == CallMode::Instance) {
            typename Self<T>::Storage self = Self<T>::read(L);
            Arguments args{Param<A>::read(L, first + static_cast<int>(I))...};
            if constexpr (std::is_void_v<Result>) {
                callOn(Self<T>::target(self), args, indices);
                if constexpr (!kIsObjectClass<T>) Self<T>::writeBack(L, self);
                return answer(L, args, indices);
            } else {
                decltype(auto) result = callOn(Self<T>::target(self), args, indices);
                return answer(L, args, indices, result);
            }
        } else {
            Arguments args{Param<A>::read(L, first + static_cast<int>(I))...};
            if constexpr (std::is_void_v<Result>) {
                F(Param<A>::pass(std::get<I>(args))...);
                return answer(L, args, indices);
            } else {
                decltype(auto) result = F(Param<A>::pass(std::get<I>(args))...);
                return answer(L, args, indices, result);
            }
        }
    }

    template <class S, size_t... I>
    static decltype(auto) callOn(S& self, Arguments& args, std::index_sequence<I...>) {
        if constexpr (kSelfIsParameter<F, Mode>)
            return F(selfArgument<typename DropFirst<typename Sig::Params>::first>(self),
                     Param<A>::pass(std::get<I>(args))...);
        else
            return (self.*F)(Param<A>::pass(std::get<I>(args))...);
    }

    // true, the result when there is one, then the out values in parameter order.
    template <size_t... I, class... R>
    static int answer(lua_State* L, Arguments& args, std::index_sequence<I...>, const R&... result) {
        lua_pushboolean(L, 1);
        int count = 1;
        (pushResult<Result>(L, result), ...);
        count += static_cast<int>(sizeof...(R));
        (pushIfOut<A>(L, std::get<I>(args), count), ...);
        return count;
    }
};

}  // namespace tarvix::bridge::detail
