// Marshal: one trait per value kind carrying its typed check, push and overload match.
#pragma once

#include <lua.hpp>

#include <string>
#include <type_traits>

#include "bridge/handles/LuaFunction.hpp"
#include "bridge/handles/LuaTable.hpp"
#include "bridge/handles/LuaThread.hpp"
#include "bridge/state/NativeEntries.hpp"
#include "bridge/marshal/TarvixArray.hpp"
#include "bridge/marshal/TarvixObject.hpp"
#include "bridge/marshal/ValueTypeChecks.hpp"
#include "platform/core/Array.hpp"
#include "platform/core/Boxed.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/Color32.hpp"
#include "platform/core/Delegate.hpp"
#include "platform/core/LayerMask.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/core/RaycastHit.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/core/Vector4.hpp"
#include "platform/engine/EngineObject.hpp"

// Every Marshal<T> offers
//   static T check(lua_State* L, int pos);        the typed read, raising the exact failure texts
//   static void push(lua_State* L, const T& v);   pushes exactly one value
//   static bool match(lua_State* L, int pos);     whether the argument there fits a parameter of T
// so that a binding assembled from them reads exactly what its overload test accepted.

namespace tarvix::bridge {

namespace detail {

// A value table whose native test names `type`'s short name, or a userdata carrying a `type` box.
bool matchValueRecord(lua_State* L, int pos, const core::Type& type);
// nil, a userdata whose object is a `type`, or a script class instance deriving from it. A userdata
// that carries no object fails the call (null reference).
bool matchObject(lua_State* L, int pos, const core::Type& type);

// The kinds read and pushed through TarvixObject's overloads.
template <class T>
struct OverloadMarshal {
    static T check(lua_State* L, int pos) {
        T value{};
        TarvixObject::checkType(L, pos, value);
        return value;
    }
    static void push(lua_State* L, const T& value) { TarvixObject::pushValue(L, value); }
};

// A number is read in place; anything else goes to the full check for its failure text.
template <class T>
struct NumberMarshal : OverloadMarshal<T> {
    static T check(lua_State* L, int pos) {
        if (lua_type(L, pos) != LUA_TNUMBER) return OverloadMarshal<T>::check(L, pos);
        const double value = lua_tonumber(L, pos);
        if constexpr (std::is_floating_point_v<T>)
            return static_cast<T>(value);
        else
            return static_cast<T>(LuaDLL::numberToInt64(value));
    }
    static bool match(lua_State* L, int pos) { return lua_type(L, pos) == LUA_TNUMBER; }
};

template <class T>
struct ValueTableMarshal : OverloadMarshal<T> {
    static bool match(lua_State* L, int pos) { return matchValueRecord(L, pos, core::TypeOf<T>()); }
};

// Script value handles: nil or a value of the handle's script type.
template <class Handle, int ScriptType>
struct HandleMarshal : OverloadMarshal<core::Ref<Handle>> {
    static void push(lua_State* L, const core::Ref<Handle>& handle) {
        if (handle)
            handle->push(L);
        else
            lua_pushnil(L);
    }
    static bool match(lua_State* L, int pos) {
        const int type = lua_type(L, pos);
        return type == LUA_TNIL || type == ScriptType;
    }
};

}  // namespace detail

// Value records without a script form of their own cross boxed: a new userdata on every push.
template <class T, class Enable>
struct Marshal {
    static T check(lua_State* L, int pos) {
        T value{};
        checkValueType(L, pos, value);
        return value;
    }
    static void push(lua_State* L, const T& value) {
        TarvixObject::pushObject(L, core::MakeRef<core::Boxed<T>>(value).get());
    }
    static bool match(lua_State* L, int pos) { return detail::matchValueRecord(L, pos, core::TypeOf<T>()); }
};

template <> struct Marshal<int8_t> : detail::NumberMarshal<int8_t> {};
template <> struct Marshal<uint8_t> : detail::NumberMarshal<uint8_t> {};
template <> struct Marshal<char16_t> : detail::NumberMarshal<char16_t> {};
template <> struct Marshal<int16_t> : detail::NumberMarshal<int16_t> {};
template <> struct Marshal<uint16_t> : detail::NumberMarshal<uint16_t> {};
template <> struct Marshal<int32_t> : detail::NumberMarshal<int32_t> {};
template <> struct Marshal<uint32_t> : detail::NumberMarshal<uint32_t> {};
template <> struct Marshal<int64_t> : detail::NumberMarshal<int64_t> {};
template <> struct Marshal<uint64_t> : detail::NumberMarshal<uint64_t> {};
template <> struct Marshal<float> : detail::NumberMarshal<float> {};
template <> struct Marshal<double> : detail::NumberMarshal<double> {};

// Only a boolean fits, as only a boolean passes the read (nil included, it fails).
template <>
struct Marshal<bool> : detail::OverloadMarshal<bool> {
    static bool match(lua_State* L, int pos) { return lua_type(L, pos) == LUA_TBOOLEAN; }
};

// Non-text values read as the empty text; nil fits, as for every reference kind.
template <>
struct Marshal<std::string> : detail::OverloadMarshal<std::string> {
    static bool match(lua_State* L, int pos) {
        const int type = lua_type(L, pos);
        return type == LUA_TSTRING || type == LUA_TNIL;
    }
};

// Text that may be null: nil (or nothing) is null, anything else reads as text.
template <>
struct Marshal<core::NullableString> {
    static core::NullableString check(lua_State* L, int pos) {
        if (lua_isnoneornil(L, pos)) return std::nullopt;
        return Marshal<std::string>::check(L, pos);
    }
    static void push(lua_State* L, const core::NullableString& text) {
        if (text)
            Marshal<std::string>::push(L, *text);
        else
            lua_pushnil(L);
    }
    static bool match(lua_State* L, int pos) { return Marshal<std::string>::match(L, pos); }
};

template <> struct Marshal<core::Vector2> : detail::ValueTableMarshal<core::Vector2> {};
template <> struct Marshal<core::Vector3> : detail::ValueTableMarshal<core::Vector3> {};
template <> struct Marshal<core::Vector4> : detail::ValueTableMarshal<core::Vector4> {};
template <> struct Marshal<core::Quaternion> : detail::ValueTableMarshal<core::Quaternion> {};
template <> struct Marshal<core::Color> : detail::ValueTableMarshal<core::Color> {};

// Read from a number, pushed boxed.
template <>
struct Marshal<core::LayerMask> : detail::OverloadMarshal<core::LayerMask> {
    static void push(lua_State* L, const core::LayerMask& mask) {
        TarvixObject::pushObject(L, core::MakeRef<core::Boxed<core::LayerMask>>(mask).get());
    }
    static bool match(lua_State* L, int pos) { return lua_type(L, pos) == LUA_TNUMBER; }
};

// Enumerations cross as 32-bit integers.
template <class E>
struct Marshal<E, std::enable_if_t<std::is_enum_v<E>>> {
    static E check(lua_State* L, int pos) { return static_cast<E>(Marshal<int32_t>::check(L, pos)); }
    static void push(lua_State* L, E value) { TarvixObject::pushEnum(L, static_cast<int32_t>(value)); }
    static bool match(lua_State* L, int pos) { return lua_type(L, pos) == LUA_TNUMBER; }
};

// The untyped value: anything fits.
template <>
struct Marshal<core::Var> {
    static core::Var check(lua_State* L, int pos) { return TarvixObject::checkVar(L, pos); }
    static void push(lua_State* L, const core::Var& value) { TarvixObject::pushVar(L, value); }
    static bool match(lua_State*, int) { return true; }
};

template <>
struct Marshal<core::Ref<LuaFunction>> : detail::HandleMarshal<LuaFunction, LUA_TFUNCTION> {};
template <>
struct Marshal<core::Ref<LuaTable>> : detail::HandleMarshal<LuaTable, LUA_TTABLE> {};
template <>
struct Marshal<core::Ref<LuaThread>> : detail::HandleMarshal<LuaThread, LUA_TTHREAD> {};

// Framework functions are pushed wrapped in the check closure; they are never read.
template <>
struct Marshal<LuaCSFunction> {
    static void push(lua_State* L, LuaCSFunction f) { TarvixObject::pushValue(L, f); }
    static bool match(lua_State* L, int pos) { return lua_type(L, pos) == LUA_TFUNCTION; }
};

// Type descriptors: a class table or a userdata carrying a descriptor (not a bare name).
template <>
struct Marshal<const core::Type*> {
    static const core::Type* check(lua_State* L, int pos) {
        const core::Type* type = nullptr;
        TarvixObject::checkType(L, pos, type);
        return type;
    }
    static void push(lua_State* L, const core::Type* type) {
        TarvixObject::pushObject(L, const_cast<core::Type*>(type));
    }
    static bool match(lua_State* L, int pos) {
        return TarvixObject::isTypeTable(L, pos) || detail::matchObject(L, pos, core::Type::StaticType());
    }
};

// Arrays: a script table, or an array userdata of the element type.
template <class T>
struct Marshal<core::Ref<core::Array<T>>> {
    static core::Ref<core::Array<T>> check(lua_State* L, int pos) {
        core::Ref<core::Array<T>> array;
        TarvixObject::checkArray(L, pos, array);
        return array;
    }
    static void push(lua_State* L, const core::Ref<core::Array<T>>& array) {
        TarvixObject::pushObject(L, static_cast<core::ArrayBase*>(array.get()));
    }
    static bool match(lua_State* L, int pos) {
        const int type = lua_type(L, pos);
        return type == LUA_TTABLE || detail::matchObject(L, pos, core::Array<T>::StaticType());
    }
};

// Framework objects through the object cache; engine objects that are destroyed push nil. Arrays and
// delegates have traits of their own.
template <class T>
struct Marshal<core::Ref<T>, std::enable_if_t<std::is_base_of_v<core::Object, T> &&
                                              !std::is_base_of_v<core::ArrayBase, T> &&
                                              !std::is_base_of_v<core::DelegateBase, T>>> {
    static core::Ref<T> check(lua_State* L, int pos) {
        core::Ref<T> object;
        TarvixObject::checkType(L, pos, object);
        return object;
    }
    static void push(lua_State* L, const core::Ref<T>& object) {
        if constexpr (std::is_base_of_v<engine::EngineObject, T>) {
            if (!engine::EngineObject::IsAlive(object.get())) return lua_pushnil(L);
        }
        TarvixObject::pushHeldObject(L, object.get());
    }
    static bool match(lua_State* L, int pos) { return detail::matchObject(L, pos, T::StaticType()); }
};

// --- TarvixObject's member templates that need the traits ---------------------------------------------------------------

template <class T>
bool TarvixObject::checkParams(lua_State* L, int pos, std::vector<T>& out) {
    const int count = lua_gettop(L) - pos + 1;
    out.clear();
    for (int i = 0; i < count; ++i) out.push_back(Marshal<T>::check(L, pos + i));
    return true;
}

template <class T>
bool TarvixObject::checkNullable(lua_State* L, int pos, std::optional<T>& out) {
    out.reset();
    if (lua_isnil(L, pos)) return true;
    const core::Var value = checkVar(L, pos, core::TypeOf<T>());
    if (value.IsNull()) return true;
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
        out = value.Get<T>();
    else
        out = value.Get<core::Ref<core::Boxed<T>>>()->Value();
    return true;
}

template <class T>
bool TarvixObject::checkArray(lua_State* L, int pos, core::Ref<core::Array<T>>& out) {
    if (!lua_istable(L, pos)) {
        // The element type alone does not tell the storage: arrays of run-time element types and
        // call-result arrays keep other element classes, so only a real Array<T> is taken.
        out = dynamic_cast<core::Array<T>*>(TarvixArray::userdataArray(L, pos, core::TypeOf<T>()));
        return out != nullptr;
    }
    out = core::MakeRef<core::Array<T>>(static_cast<int32_t>(luaS_objlen(L, pos)));
    TarvixArray::fillFromTable(L, pos, *out);
    return true;
}

}  // namespace tarvix::bridge
