// BindReflect: the member-table entries a binding declares, for the reflection fallback.
#pragma once

#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "bridge/binding/detail/BindCall.hpp"
#include "bridge/binding/detail/BindField.hpp"
#include "platform/core/Boxed.hpp"
#include "platform/core/Convert.hpp"
#include "platform/core/Members.hpp"

namespace tarvix::bridge::detail {

// A value of V has a run-time type and converts from and to Var.
template <class V>
concept Reflectable =
    kIsObjectClass<V> || !std::is_void_v<typename core::detail::RefElement<V>::type> || requires {
    TarvixTypeOf(core::TypeTag<V>{});
};

// Tests the type a parameter is stored as, not the declared one: `const std::string&` is tested as
// `std::string`, an object pointer `T*` as `core::Ref<T>`.
template <class A>
constexpr bool kReflectableParam = Reflectable<typename Param<A>::Value>;

// Drops references and const, then turns a pointer into a reference-counted handle: `const Foo*`
// gives `core::Ref<Foo>`, `const int&` gives `int`.
template <class R>
using ResultValue =
    std::conditional_t<std::is_pointer_v<std::remove_cvref_t<R>>,
                       core::Ref<std::remove_cv_t<std::remove_pointer_t<std::remove_cvref_t<R>>>>,
                       std::remove_cvref_t<R>>;

// Null stands for "no result", so a void member needs no descriptor of its own.
template <class R>
const core::Type* resultType() {
    if constexpr (std::is_void_v<R>)
        return nullptr;
    else
        return &core::TypeOf<ResultValue<R>>();
}

// A pointer goes in as a plain `core::Object*`, which takes a cast to drop const and one to reach
// the base; a null pointer stays null.
template <class R>
core::Var toVar(const R& value) {
    if constexpr (std::is_pointer_v<std::remove_cvref_t<R>>)
        return core::Var(
            static_cast<core::Object*>(const_cast<std::remove_cv_t<std::remove_pointer_t<R>>*>(value)));
    else
        return core::Convert::ToVar(value);
}

// The object a reflected instance member runs on: an instance of T, or the box of a T value.
template <class T>
auto& reflectedSelf(core::Object* self) {
    if constexpr (kIsObjectClass<T>) {
        // A null `self` and an object of another class both come out of the cast as null, so they
        // fail with the same message.
        T* object = dynamic_cast<T*>(self);
        if (!object) throw core::Exception(core::ExceptionKind::NullReference, "expect self, but get null");
        return *object;
    } else {
        // The result refers to the value inside the box, so a member that changes it changes the
        // box itself; no step like `Self<T>::writeBack` follows.
        auto* box = dynamic_cast<core::Boxed<T>*>(self);
        if (!box) throw core::Exception(core::ExceptionKind::NullReference, "expect self, but get null");
        return box->Value();
    }
}

template <class A>
typename Param<A>::Storage fromVar(const core::Var& value) {
    // An out parameter starts from a default value and whatever its Var holds is ignored.
    if constexpr (Param<A>::isOut) {
        return {};
    } else {
        auto converted = core::Convert::FromVar<typename Param<A>::Value>(value);
        // `Param<A>::pass` dereferences this handle to form a `T&`, so null has to be stopped
        // here.
        if constexpr (paramKindOf<A>() == ParamKind::RequiredObject)
            if (!converted)
                throw core::Exception(core::ExceptionKind::NullReference, "a required object is null");
        return converted;
    }
}

template <class T, auto M, CallMode Mode, class Params = ScriptParams<M, Mode>>
struct Reflect;

template <class T, auto M, CallMode Mode, class... A>
struct Reflect<T, M, Mode, TypeList<A...>> {
    static constexpr auto F = Bound<M>::function;
    using Sig = BoundSignature<M>;
    using Result = typename Sig::Result;
    using Arguments = std::tuple<typename Param<A>::Storage...>;

    // Holds for a member without parameters and with a void result too, since an empty fold over
    // `&&` is true.
    static constexpr bool possible =
        (kReflectableParam<A> && ...) && (std::is_void_v<Result> || Reflectable<ResultValue<Result>>);

    static core::MemberInfo info(std::string name) {
        core::MemberInfo member{
            .name = std::move(name),
            .kind = Mode == CallMode::Constructor ? core::MemberKind::Constructor : core::MemberKind::Method,
            .isStatic = Mode != CallMode::Instance,
            .type = resultType<Result>(),
            .parameters = {core::ParameterInfo{.name = {},
                                               .type = &core::TypeOf<typename Param<A>::Value>(),
                                               .byReference = Param<A>::byReference,
                                               .out = Param<A>::isOut}...}};
        member.invoke = &invoke;
        return member;
    }

    // Runs the member with one Var per parameter; out and by-reference values are written back into
    // `args`.
    static core::Var invoke(core::Object* self, std::span<core::Var> args) {
        return invokeWith(self, args, std::index_sequence_for<A...>{});
    }

private:
    template <size_t... I>
    static core::Var invokeWith(core::Object* self, std::span<core::Var> args, std::index_sequence<I...>) {
        // Out parameters count here although scripts don't pass them: `f(int, int& out)` needs two
        // Vars, the second as the slot for the answer. Indexing a span isn't checked, so this test
        // comes first.
        if (args.size() < sizeof...(A))
            throw core::Exception(core::ExceptionKind::Argument, "parameter count mismatch");
        // Braces fix the order of conversion from left to right, so the first bad argument is the
        // one reported, before the member runs.
        Arguments values{fromVar<A>(args[I])...};
        // The result becomes a Var before the write-back; if the member throws, `args` keeps its
        // old contents.
        core::Var result = call(self, values, std::index_sequence<I...>{});
        ((Param<A>::answered ? void(args[I] = core::Convert::ToVar(std::get<I>(values))) : void()), ...);
        return result;
    }

    template <size_t... I>
    static core::Var call(core::Object* self, Arguments& values, std::index_sequence<I...>) {
        // `decltype(auto)` keeps a returned reference. With plain `auto` an `int&` result would
        // decay to a temporary, which `toVar<int&>` can't bind.
        auto run = [&]() -> decltype(auto) {
            if constexpr (Mode != CallMode::Instance) {
                (void)self;
                return F(Param<A>::pass(std::get<I>(values))...);
            } else if constexpr (kSelfIsParameter<M, Mode>) {
                // The function declares its self as first parameter, but `A...` leaves it out:
                // `g(Foo&, int)` takes one Var, and self comes from `self`.
                return F(
                    selfArgument<typename DropFirst<typename Sig::Params>::first>(reflectedSelf<T>(self)),
                    Param<A>::pass(std::get<I>(values))...);
            } else {
                return (reflectedSelf<T>(self).*F)(Param<A>::pass(std::get<I>(values))...);
            }
        };
        // A void call can't be an argument to `toVar`, so it runs alone and an empty Var is
        // returned.
        if constexpr (std::is_void_v<Result>) {
            run();
            return {};
        } else {
            return toVar<Result>(run());
        }
    }
};

// A field's getter and setter over Var.
template <class T, auto Field>
struct ReflectField {
    using Access = FieldAccess<T, Field>;
    using Value = typename Access::Value;

    static constexpr bool possible = Reflectable<ResultValue<Value>>;

    // An accessor that isn't asked for stays unset in the entry.
    static core::MemberInfo info(std::string name, bool readable, bool writable) {
        core::MemberInfo member{.name = std::move(name),
                                .kind = core::MemberKind::Field,
                                .isStatic = Access::isStatic,
                                .type = resultType<Value>()};
        if (readable) member.get = [](core::Object* self) { return toVar<Value>(field(self)); };
        if (writable)
            member.set = [](core::Object* self, const core::Var& value) {
                // The added const matters: a plain `Value&` of a value kind would count as an out
                // parameter, and `fromVar` would then ignore the incoming Var.
                typename Param<const Value&>::Storage stored = fromVar<const Value&>(value);
                // This assigns outright, delegates included, whereas `FieldAccess::store` may also
                // combine or remove.
                field(self) = Param<const Value&>::pass(stored);
            };
        return member;
    }

private:
    // Returning a reference lets the getter and setter share this; for a value type it points into
    // the box, so a set changes the boxed value.
    static Value& field(core::Object* self) {
        if constexpr (Access::isStatic) {
            (void)self;
            return *Field;
        } else {
            return reflectedSelf<T>(self).*Field;
        }
    }
};

}  // namespace tarvix::bridge::detail
