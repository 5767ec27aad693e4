// BindCall: one overload of a bound member: its overload test and its call under the result convention.
#pragma once

#include <cstddef>
#include <lua.hpp>
#include <tuple>
#include <type_traits>
#include <utility>

#include "bridge/binding/detail/BindSignature.hpp"
#include "bridge/binding/detail/FixedName.hpp"
#include "bridge/marshal/TarvixObject.hpp"

namespace tarvix::bridge {
// Names the parameters of a member that scripts pass and get back (see Bind.hpp).
template <auto F, size_t... Positions>
struct ByReference;
// A member whose last parameters take these values when a script leaves them out (see Bind.hpp).
template <auto F, auto... Defaults>
struct WithDefaults;
}  // namespace tarvix::bridge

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

// The first `Count` types of a list.
template <class Params, size_t Count, class Kept = TypeList<>>
struct TakeFirst;
template <class... Kept>
struct TakeFirst<TypeList<>, 0, TypeList<Kept...>> {
    using type = TypeList<Kept...>;
};
template <class First, class... Rest, class... Kept>
struct TakeFirst<TypeList<First, Rest...>, 0, TypeList<Kept...>> {
    using type = TypeList<Kept...>;
};
template <class First, class... Rest, size_t Count, class... Kept>
struct TakeFirst<TypeList<First, Rest...>, Count, TypeList<Kept...>>
    : TakeFirst<TypeList<Rest...>, Count - 1, TypeList<Kept..., First>> {};

// One form of a member with defaults: the script leaves out its last `Cut` parameters.
template <auto F, size_t Cut, auto... Defaults>
struct DefaultsCut {};

// A member as a binding lists it: the function itself, byReference<F, Positions...> or one form of
// withDefaults<F, Defaults...>. `cut` parameters at the end are not passed by the script; `tail()`
// gives the values they take.
template <auto M, class = std::remove_cvref_t<decltype(M)>>
struct Bound {
    static constexpr auto function = M;
    template <size_t Index, class A>
    using Mark = A;
    template <size_t Count>
    static constexpr bool marksWithin = true;
    static constexpr size_t cut = 0;
    static std::tuple<> tail() { return {}; }
};
template <auto M, auto F, size_t... Positions>
struct Bound<M, ByReference<F, Positions...>> : Bound<F> {
    template <size_t Index, class A>
    using Mark = std::conditional_t<((Index == Positions) || ...), ByReferenceParam<A>, A>;
    template <size_t Count>
    static constexpr bool marksWithin = ((Positions < Count) && ...);
};
template <auto M, auto F, size_t Cut, auto... Defaults>
struct Bound<M, DefaultsCut<F, Cut, Defaults...>> : Bound<F> {
    static_assert(Cut <= sizeof...(Defaults));
    static constexpr size_t cut = Cut;
    static auto tail() { return lastOf(std::make_index_sequence<Cut>{}); }

private:
    // Kept for the program's life, so that the views of text defaults stay valid.
    static constexpr std::tuple<decltype(Defaults)...> values{Defaults...};

    template <class V>
    static const V& asArgument(const V& value) {
        return value;
    }
    template <size_t N>
    static std::string_view asArgument(const FixedName<N>& text) {
        return text.view();
    }
    template <size_t... I>
    static auto lastOf(std::index_sequence<I...>) {
        return std::make_tuple(asArgument(std::get<sizeof...(Defaults) - Cut + I>(values))...);
    }
};

template <auto M>
using BoundSignature = Signature<std::remove_const_t<decltype(Bound<M>::function)>>;

template <auto M, CallMode Mode>
constexpr bool kSelfIsParameter =
    (Mode == CallMode::Instance) && std::is_void_v<typename BoundSignature<M>::Class>;

template <class B, class Params, class Indices = std::make_index_sequence<Params::size>>
struct MarkParams;
template <class B, class... A, size_t... I>
struct MarkParams<B, TypeList<A...>, std::index_sequence<I...>> {
    static_assert(B::template marksWithin<sizeof...(A)>, "a by-reference position names no parameter");
    using type = TypeList<typename B::template Mark<I, A>...>;
};

template <class Params, size_t Cut>
using DropLast = typename TakeFirst<Params, Params::size - Cut>::type;

// The parameters a script passes values for, by-reference ones marked.
template <auto M, CallMode Mode>
using ScriptParams =
    typename MarkParams<Bound<M>,
                        DropLast<typename std::conditional_t<
                                     kSelfIsParameter<M, Mode>, DropFirst<typename BoundSignature<M>::Params>,
                                     std::type_identity<typename BoundSignature<M>::Params>>::type,
                                 Bound<M>::cut>>::type;

// The function that the reflection fallback reaches for a listed member: a member with defaults
// reflects its full form.
template <auto M, class = std::remove_cvref_t<decltype(M)>>
struct ReflectedForm {
    static constexpr auto value = M;
};
template <auto M, auto F, auto... Defaults>
struct ReflectedForm<M, WithDefaults<F, Defaults...>> {
    static constexpr auto value = F;
};

// Whether only the last of the parameters is a trailing list, if any is.
template <class... A>
constexpr bool listIsLast() {
    constexpr bool isList[] = {Param<A>::kind == ParamKind::List..., false};
    for (size_t i = 0; i + 1 < sizeof...(A); ++i)
        if (isList[i]) return false;
    return true;
}

// The self argument as the free function's first parameter wants it.
template <class First, class S>
decltype(auto) selfArgument(S& self) {
    if constexpr (std::is_pointer_v<std::remove_cvref_t<First>>)
        return &self;
    else
        return (self);
}

template <class A>
void pushIfAnswered(lua_State* L, const typename Param<A>::Storage& value, int& count) {
    if constexpr (Param<A>::answered) {
        pushResult<typename Param<A>::Value>(L, value);
        ++count;
    }
}

template <class T, auto M, CallMode Mode, class Params = ScriptParams<M, Mode>>
struct Call;

template <class T, auto M, CallMode Mode, class... A>
struct Call<T, M, Mode, TypeList<A...>> {
    static_assert(listIsLast<A...>(), "a parameter list must be the last parameter");
    static constexpr auto F = Bound<M>::function;
    using Sig = BoundSignature<M>;
    using Result = typename Sig::Result;
    using Arguments = std::tuple<typename Param<A>::Storage...>;

    static constexpr int first = Mode == CallMode::Static ? 1 : 2;
    // Stack values a script passes: the self or class table, then one per parameter, out ones included.
    static constexpr int positionCount = static_cast<int>(sizeof...(A)) + first - 1;
    // A trailing list takes any number of values, so it has no position count to choose it by.
    static constexpr bool takesList = (false || ... || (Param<A>::kind == ParamKind::List));

    static bool match(lua_State* L, int n) {
        return n == positionCount && matchFrom(L, std::index_sequence_for<A...>{});
    }

    // Reads, calls and answers true and the results; failures propagate to the caller's guard.
    static int invoke(lua_State* L) { return invokeWith<true>(L, std::index_sequence_for<A...>{}); }
    // The same answering the results alone (see TarvixObject::raising).
    static int invokeBare(lua_State* L) { return invokeWith<false>(L, std::index_sequence_for<A...>{}); }

private:
    template <size_t... I>
    static bool matchFrom([[maybe_unused]] lua_State* L, std::index_sequence<I...>) {
        return (Param<A>::match(L, first + static_cast<int>(I)) && ...);
    }

    template <bool Flag, size_t... I>
    static int invokeWith(lua_State* L, std::index_sequence<I...> indices) {
        if constexpr (Mode == CallMode::Instance) {
            typename Self<T>::Storage self = Self<T>::read(L);
            Arguments args{Param<A>::read(L, first + static_cast<int>(I))...};
            if constexpr (std::is_void_v<Result>) {
                callOn(Self<T>::target(self), args, indices);
                if constexpr (!kIsObjectClass<T>) Self<T>::writeBack(L, self);
                return answer<Flag>(L, args, indices);
            } else {
                decltype(auto) result = callOn(Self<T>::target(self), args, indices);
                return answer<Flag>(L, args, indices, result);
            }
        } else {
            Arguments args{Param<A>::read(L, first + static_cast<int>(I))...};
            if constexpr (std::is_void_v<Result>) {
                callFree(args, indices);
                return answer<Flag>(L, args, indices);
            } else {
                decltype(auto) result = callFree(args, indices);
                return answer<Flag>(L, args, indices, result);
            }
        }
    }

    // The arguments the function is called with: the script's, then the defaults of the form.
    using Passed = std::tuple<decltype(Param<A>::pass(std::declval<typename Param<A>::Storage&>()))...>;
    template <size_t... I>
    static auto fullArguments(Arguments& args, std::index_sequence<I...>) {
        return std::tuple_cat(Passed(Param<A>::pass(std::get<I>(args))...), Bound<M>::tail());
    }

    template <size_t... I>
    static decltype(auto) callFree(Arguments& args, std::index_sequence<I...> indices) {
        return std::apply([](auto&&... xs) -> decltype(auto) { return F(std::forward<decltype(xs)>(xs)...); },
                          fullArguments(args, indices));
    }

    template <class S, size_t... I>
    static decltype(auto) callOn(S& self, Arguments& args, std::index_sequence<I...> indices) {
        return std::apply(
            [&self](auto&&... xs) -> decltype(auto) {
                if constexpr (kSelfIsParameter<M, Mode>)
                    return F(selfArgument<typename DropFirst<typename Sig::Params>::first>(self),
                             std::forward<decltype(xs)>(xs)...);
                else
                    return (self.*F)(std::forward<decltype(xs)>(xs)...);
            },
            fullArguments(args, indices));
    }

    // true (with `Flag`), the result when there is one, then the out and by-reference values in
    // parameter order.
    template <bool Flag, size_t... I, class... R>
    static int answer(lua_State* L, Arguments& args, std::index_sequence<I...>, const R&... result) {
        if constexpr (Flag) lua_pushboolean(L, 1);
        int count = Flag ? 1 : 0;
        (pushResult<Result>(L, result), ...);
        count += static_cast<int>(sizeof...(R));
        (pushIfAnswered<A>(L, std::get<I>(args), count), ...);
        return count;
    }
};

// Every form of a listed member as a list of calls: one, or one per number of defaults left out.
template <class T, auto M, CallMode Mode, class = std::remove_cvref_t<decltype(M)>>
struct FormsOf {
    using type = TypeList<Call<T, M, Mode>>;
};
template <class T, auto M, CallMode Mode, auto F, auto... Defaults>
struct FormsOf<T, M, Mode, WithDefaults<F, Defaults...>> {
    template <size_t... Cut>
    static auto forms(std::index_sequence<Cut...>)
        -> TypeList<Call<T, DefaultsCut<F, Cut, Defaults...>{}, Mode>...>;
    using type = decltype(forms(std::make_index_sequence<sizeof...(Defaults) + 1>{}));
};

// The lists of calls joined into one.
template <class... Lists>
struct Concat {
    using type = TypeList<>;
};
template <class... A>
struct Concat<TypeList<A...>> {
    using type = TypeList<A...>;
};
template <class... A, class... B, class... Rest>
struct Concat<TypeList<A...>, TypeList<B...>, Rest...> : Concat<TypeList<A..., B...>, Rest...> {};

// Every call of the listed members, in listing order.
template <class T, CallMode Mode, auto... Members>
using CallsOf = typename Concat<typename FormsOf<T, Members, Mode>::type...>::type;

}  // namespace tarvix::bridge::detail
