// BindField: the getter and setter functions of a bound field, instance or static.
#pragma once

#include <lua.hpp>
#include <type_traits>

#include "bridge/binding/DelegateBridge.hpp"
#include "bridge/marshal/TarvixObject.hpp"
#include "bridge/binding/detail/BindSignature.hpp"

namespace tarvix::bridge::detail {

template <class M>
struct FieldPointer;
template <class C, class V>
struct FieldPointer<V C::*> {
    using Value = V;
    static constexpr bool isStatic = false;
};
template <class V>
struct FieldPointer<V*> {
    using Value = V;
    static constexpr bool isStatic = true;
};

template <class V>
struct DelegateField : std::false_type {};
template <class D>
struct DelegateField<core::Ref<D>> : IsDelegate<D> {};

// The field that a bound field names, on the self read from position 1 (instance fields) or in
// static storage; static accessors ignore the class table at position 1. A delegate field has no
// getter; its setter assigns, combines or removes as the script value asks.
template <class T, auto Field>
struct FieldAccess {
    using Value = std::remove_const_t<typename FieldPointer<decltype(Field)>::Value>;
    static constexpr bool isStatic = FieldPointer<decltype(Field)>::isStatic;
    static constexpr bool readOnly = std::is_const_v<typename FieldPointer<decltype(Field)>::Value>;
    static constexpr bool isDelegate = DelegateField<Value>::value;

    static int get(lua_State* L) {
        return TarvixObject::guard(L, [L] {
            if constexpr (isStatic) {
                return answer(L, *Field);
            } else {
                typename Self<T>::Storage self = Self<T>::read(L);
                return answer(L, Self<T>::target(self).*Field);
            }
        });
    }

    static int set(lua_State* L) {
        return TarvixObject::guard(L, [L] {
            if constexpr (isStatic) {
                store(L, *Field);
            } else {
                typename Self<T>::Storage self = Self<T>::read(L);
                store(L, Self<T>::target(self).*Field);
                if constexpr (!kIsObjectClass<T>) Self<T>::writeBack(L, self);
            }
            return TarvixObject::ok(L);
        });
    }

private:
    static void store(lua_State* L, Value& field) {
        if constexpr (isDelegate) {
            Value delegate;
            const DelegateOp op = DelegateBridge::checkDelegate(L, 2, delegate);
            field = DelegateBridge::apply(field, op, delegate);
        } else {
            using Incoming = Param<const Value&>;
            typename Incoming::Storage value = Incoming::read(L, 2);
            field = Incoming::pass(value);
        }
    }

    static int answer(lua_State* L, const Value& value) {
        lua_pushboolean(L, 1);
        pushResult<Value>(L, value);
        return 2;
    }
};

}  // namespace tarvix::bridge::detail
