// BindSignature: what a bound member's signature says about its self, its parameters and its result.
#pragma once

#include <lua.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "bridge/binding/DelegateBridge.hpp"
#include "bridge/marshal/Marshal.hpp"
#include "bridge/marshal/MatchType.hpp"
#include "bridge/state/BridgeCheck.hpp"
#include "platform/core/Exception.hpp"
#include "platform/core/Object.hpp"
#include "platform/engine/EngineObject.hpp"

namespace tarvix::bridge::detail {

template <class... Ts>
struct TypeList {
    static constexpr int size = sizeof...(Ts);
};

// Member functions (const or not) and free functions; `Class` is void for free functions.
template <class F>
struct Signature;
template <class R, class... A>
struct Signature<R (*)(A...)> {
    using Class = void;
    using Result = R;
    using Params = TypeList<A...>;
    static constexpr bool isConst = false;
};
template <class R, class... A>
struct Signature<R (*)(A...) noexcept> : Signature<R (*)(A...)> {};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
    using Params = TypeList<A...>;
    static constexpr bool isConst = false;
};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) const> : Signature<R (C::*)(A...)> {
    static constexpr bool isConst = true;
};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) noexcept> : Signature<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) const noexcept> : Signature<R (C::*)(A...) const> {};

template <class T>
constexpr bool kIsObjectClass = std::is_base_of_v<core::Object, std::remove_cv_t<T>>;

// A type descriptor parameter has a check of its own: it also takes a class table.
template <class V>
constexpr bool kIsObjectPointer =
    std::is_pointer_v<V>&& kIsObjectClass<std::remove_pointer_t<V>> && !std::is_same_v<V, const core::Type*>;

// Which script values an engine object that is null or destroyed stands for.
template <class T>
bool isDeadObject(const T* object) {
    if constexpr (std::is_base_of_v<engine::EngineObject, T>)
        return !engine::EngineObject::IsAlive(object);
    else
        return object == nullptr;
}

[[noreturn]] void throwMissingObject(lua_State* L, int pos, const core::Type& expected);

// How a declared parameter crosses:
//   T* (T an Object class)          the typed object check; nil is null
//   T&, const T& (T an Object class) a live object is required
//   T& (any other T)                an out parameter: not read, answered after the result
//   T& named by byReference         read with the kind's check and answered after the result
//   std::span<const E> (the last)   the arguments from its position to the top, each read as an E
//                                   (E = char16_t: the characters of one string argument)
//   anything else (by value, const&) the kind's typed check (Marshal)
enum class ParamKind { In, ObjectPointer, RequiredObject, Out, ByReference, List };

// A parameter that byReference marks; its declared type A is a non-const T& of a value kind.
template <class A>
struct ByReferenceParam {
    using Declared = A;
};

template <class A>
struct IsByReferenceParam : std::false_type {};
template <class A>
struct IsByReferenceParam<ByReferenceParam<A>> : std::true_type {};

template <class A>
struct IsParamList : std::false_type {};
template <class E>
struct IsParamList<std::span<const E>> : std::true_type {};

template <class A>
constexpr ParamKind paramKindOf() {
    using V = std::remove_cvref_t<A>;
    if constexpr (IsByReferenceParam<A>::value)
        return ParamKind::ByReference;
    else if constexpr (IsParamList<V>::value)
        return ParamKind::List;
    else if constexpr (kIsObjectPointer<V>)
        return ParamKind::ObjectPointer;
    else if constexpr (std::is_reference_v<A> && kIsObjectClass<V>)
        return ParamKind::RequiredObject;
    else if constexpr (std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>)
        return ParamKind::Out;
    else
        return ParamKind::In;
}

// What every parameter kind says about its script position.
template <ParamKind Kind>
struct ParamTraits {
    static constexpr ParamKind kind = Kind;
    static constexpr bool isOut = Kind == ParamKind::Out;                // not passed by scripts
    static constexpr bool byReference = Kind == ParamKind::ByReference;  // passed and answered
    static constexpr bool answered = isOut || byReference;               // pushed after the result
};

// Read and matched with the kind's own check and match.
template <class V>
struct CheckedParam {
    using Value = V;
    using Storage = V;
    static Storage read(lua_State* L, int pos) { return Marshal<V>::check(L, pos); }
    static bool match(lua_State* L, int pos) { return matchArgument<V>(L, pos); }
};
// A text view is read as a text, which the view then shows for the call.
template <>
struct CheckedParam<std::string_view> : CheckedParam<std::string> {};

template <class A, ParamKind Kind = paramKindOf<A>()>
struct Param;

template <class A>
struct Param<A, ParamKind::In> : ParamTraits<ParamKind::In>, CheckedParam<std::remove_cvref_t<A>> {
    using Storage = typename CheckedParam<std::remove_cvref_t<A>>::Storage;
    static decltype(auto) pass(Storage& value) {
        if constexpr (std::is_same_v<std::remove_cvref_t<A>, std::string_view>)
            return std::string_view(value);
        else
            return static_cast<const Storage&>(value);
    }
};

template <class A>
struct Param<A, ParamKind::ByReference> : ParamTraits<ParamKind::ByReference>,
                                          CheckedParam<std::remove_reference_t<typename A::Declared>> {
    using Declared = typename A::Declared;
    static_assert(std::is_lvalue_reference_v<Declared> && !std::is_const_v<std::remove_reference_t<Declared>>,
                  "a by-reference parameter is declared as a non-const T&");
    static_assert(paramKindOf<Declared>() == ParamKind::Out,
                  "a by-reference parameter is of a value kind (objects are passed by pointer or T&)");
    static Declared pass(std::remove_reference_t<Declared>& value) { return value; }
};

template <class A>
using PointedObject = std::remove_cv_t<std::remove_pointer_t<std::remove_cvref_t<A>>>;

template <class A>
struct Param<A, ParamKind::ObjectPointer> : ParamTraits<ParamKind::ObjectPointer>,
                                            CheckedParam<core::Ref<PointedObject<A>>> {
    static PointedObject<A>* pass(core::Ref<PointedObject<A>>& value) { return value.get(); }
};

template <class A>
struct Param<A, ParamKind::RequiredObject> : ParamTraits<ParamKind::RequiredObject> {
    using Object = std::remove_cvref_t<A>;
    using Value = core::Ref<Object>;
    using Storage = Value;
    static Storage read(lua_State* L, int pos) {
        Storage object = Marshal<Value>::check(L, pos);
        if (isDeadObject(object.get())) throwMissingObject(L, pos, Object::StaticType());
        return object;
    }
    static bool match(lua_State* L, int pos) {
        return lua_type(L, pos) == LUA_TUSERDATA && matchArgument<Value>(L, pos);
    }
    static Object& pass(Storage& value) { return *value; }
};

template <class A>
struct Param<A, ParamKind::Out> : ParamTraits<ParamKind::Out> {
    using Value = std::remove_reference_t<A>;
    using Storage = Value;
    static Storage read(lua_State*, int) { return Storage{}; }
    static bool match(lua_State* L, int pos) { return matchOutMarker(L, pos); }
    static Value& pass(Storage& value) { return value; }
};

// A trailing list has no single position to match, so members that take one have no other overloads.
template <class A>
struct Param<A, ParamKind::List> : ParamTraits<ParamKind::List> {
    using Value = std::remove_cvref_t<A>;
    using Element = typename Value::element_type;
    using Storage = std::conditional_t<std::is_same_v<std::remove_cv_t<Element>, char16_t>, std::u16string,
                                       std::vector<std::remove_cv_t<Element>>>;
    static Storage read(lua_State* L, int pos) {
        Storage list;
        TarvixObject::checkParams(L, pos, list);
        return list;
    }
    static Value pass(Storage& list) { return Value(list.data(), list.size()); }
};

// Pushes a result of the declared type R (raw object pointers through the object cache).
template <class R>
void pushResult(lua_State* L, const R& value) {
    using V = std::remove_cvref_t<R>;
    [[maybe_unused]] const int top = TARVIX_BRIDGE_CHECKS ? lua_gettop(L) : 0;
    if constexpr (std::is_pointer_v<V> && kIsObjectClass<std::remove_pointer_t<V>>)
        Marshal<core::Ref<std::remove_cv_t<std::remove_pointer_t<V>>>>::push(L, value);
    else
        Marshal<V>::push(L, value);
    TARVIX_BRIDGE_CHECK(lua_gettop(L) == top + 1, "a push pushes exactly one value");
}

// The object or value a bound member of T runs on, read from position 1.
//   reference classes: a live instance of T ("expect self, but get null", else the cast failure)
//   value types: a copy, written back into position 1 after members that change it
template <class T, bool = kIsObjectClass<T>>
struct Self {
    using Storage = T*;
    static T* read(lua_State* L) {
        T* self = TarvixObject::checkSelf<T>(L);
        if (isDeadObject(self))
            throw core::Exception(core::ExceptionKind::NullReference, "arg 1 expect self, but get null");
        return self;
    }
    static T& target(T* self) { return *self; }
    static void writeBack(lua_State*, T*) {}
};

template <class T>
struct Self<T, false> {
    using Storage = T;
    static T read(lua_State* L) { return Marshal<T>::check(L, 1); }
    static T& target(T& self) { return self; }
    // Only an overload taking exactly T writes a value table back; anything else (a record that
    // converts to one of those kinds, such as Color32 to Color) goes back boxed as itself.
    static void writeBack(lua_State* L, const T& self) {
        if constexpr (requires { static_cast<void (*)(lua_State*, const T&)>(&TarvixObject::setBack); })
            TarvixObject::setBack(L, self);
        else
            TarvixObject::setBack(L, core::Box(self).get());
    }
};

}  // namespace tarvix::bridge::detail
