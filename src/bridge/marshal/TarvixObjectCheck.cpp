// TarvixObject: typed and untyped reads of script values, conversions and write-back.
#include <lua.hpp>

#include <bit>
#include <string>
#include <string_view>

#include "bridge/state/Logger.hpp"
#include "bridge/handles/LuaFunction.hpp"
#include "bridge/handles/LuaTable.hpp"
#include "bridge/handles/LuaThread.hpp"
#include "bridge/state/NativeEntries.hpp"
#include "bridge/marshal/ObjectCache.hpp"
#include "bridge/marshal/TarvixObject.hpp"
#include "bridge/state/TarvixState.hpp"
#include "platform/core/Boxed.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/Color32.hpp"
#include "platform/core/Convert.hpp"
#include "platform/core/Exception.hpp"
#include "platform/core/LayerMask.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/core/Vector4.hpp"
#include "platform/core/Utf8.hpp"

namespace tarvix::bridge {

namespace {

// Marks the components a value does not have in the native write-back.
const float kMissingComponent = std::bit_cast<float>(0x7FC00000u);

// Failed vector, quaternion and color reads end here, so the exception names both the expected
// kind and the stack position. As it never returns, callers can run straight on to their `return
// true`.
[[noreturn]] void invalidValue(const char* kind, int pos) {
    throw core::Exception(core::ExceptionKind::Argument,
                          "Invalid " + std::string(kind) + " argument at " + std::to_string(pos));
}

// The bytes of a string, or of a number's text form (the value on the stack is left unchanged).
bool readBytes(lua_State* L, int pos, std::string& out) {
    const int type = lua_type(L, pos);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) return false;
    // lua_tolstring turns a number into a string in the very slot it is given, so the conversion
    // runs on a pushed copy.
    lua_pushvalue(L, pos);
    size_t length = 0;
    const char* bytes = lua_tolstring(L, -1, &length);
    // The bytes belong to Lua and are only sure to stay while the string is on the stack, so they
    // are copied out before the pop. The explicit length keeps embedded zeros.
    out.assign(bytes, length);
    lua_pop(L, 1);
    return true;
}

// A new handle holding a fresh registry reference to the value at `pos`.
template <class Handle>
core::Ref<Handle> newHandle(lua_State* L, int pos) {
    // luaL_ref pops the value it references, so pushing a copy first leaves the caller's stack as
    // it was.
    lua_pushvalue(L, pos);
    return core::MakeRef<Handle>(L, luaL_ref(L, LUA_REGISTRYINDEX));
}

// Nil is a valid argument and gives a null handle together with true, so callers must test the
// handle and not the result. Other values have to pass the type check before newHandle, which
// would itself reference a value of any type.
template <class Handle>
bool checkHandle(lua_State* L, int pos, int scriptType, core::Ref<Handle>& out) {
    out = nullptr;
    if (lua_isnil(L, pos)) return true;
    LuaDLL::luaL_checktype(L, pos, scriptType);
    out = newHandle<Handle>(L, pos);
    return true;
}

template <class T>
core::Var boxed(const T& value) {
    return core::Var(core::MakeRef<core::Boxed<T>>(value));
}

// The facade's integer read (a number required), narrowed to T keeping the low bits.
template <class T>
bool checkInteger(lua_State* L, int pos, T& out) {
    // There is no range check: for a uint8_t, 300 (0x12C) comes out as 44 (0x2C), and for an
    // int8_t, 200 comes out as -56.
    out = static_cast<T>(LuaDLL::luaL_checkinteger(L, pos));
    return true;
}

// True with `out` set when the value table at `pos` is a `T` (its type named `name`).
template <class T>
bool readValueTableAs(lua_State* L, int pos, const char* name, core::Var& out) {
    // The name test must come first, because checkType throws on a mismatch, while false here lets
    // the caller try the next type with `out` untouched.
    if (!TarvixObject::luaTypeCheck(L, pos, name)) return false;
    T value;
    TarvixObject::checkType(L, pos, value);
    out = boxed(value);
    return true;
}

// A value table of one of the five engine value types, boxed; null (logged) for any other.
core::Var readValueTable(lua_State* L, int pos) {
    core::Var value;
    // The chain stops at the first type that matches; the failed tests before it leave `value`
    // null.
    if (readValueTableAs<core::Vector2>(L, pos, "Vector2", value) ||
        readValueTableAs<core::Vector3>(L, pos, "Vector3", value) ||
        readValueTableAs<core::Vector4>(L, pos, "Vector4", value) ||
        readValueTableAs<core::Quaternion>(L, pos, "Quaternion", value) ||
        readValueTableAs<core::Color>(L, pos, "Color", value))
        return value;
    Logger::LogError("unknown lua value type");
    return {};
}

}  // namespace

bool TarvixObject::checkNumber(lua_State* L, int pos, double& out) {
    out = LuaDLL::luaL_checknumber(L, pos);
    return true;
}

bool TarvixObject::checkType(lua_State* L, int pos, int8_t& out) { return checkInteger(L, pos, out); }

bool TarvixObject::checkType(lua_State* L, int pos, uint8_t& out) { return checkInteger(L, pos, out); }

bool TarvixObject::checkType(lua_State* L, int pos, char16_t& out) { return checkInteger(L, pos, out); }

bool TarvixObject::checkType(lua_State* L, int pos, int16_t& out) { return checkInteger(L, pos, out); }

bool TarvixObject::checkType(lua_State* L, int pos, uint16_t& out) { return checkInteger(L, pos, out); }

bool TarvixObject::checkType(lua_State* L, int pos, int32_t& out) { return checkInteger(L, pos, out); }

bool TarvixObject::checkType(lua_State* L, int pos, uint32_t& out) { return checkInteger(L, pos, out); }

bool TarvixObject::checkType(lua_State* L, int pos, int64_t& out) { return checkInteger(L, pos, out); }

// A negative number keeps the bits of its signed value; numbers up to 2^64 wrap to their own value.
bool TarvixObject::checkType(lua_State* L, int pos, uint64_t& out) { return checkInteger(L, pos, out); }

// Reads through double and then narrows, so precision beyond a float is lost: 16777217 arrives as
// 16777216.
bool TarvixObject::checkType(lua_State* L, int pos, float& out) {
    double value = 0;
    checkNumber(L, pos, value);
    out = static_cast<float>(value);
    return true;
}

bool TarvixObject::checkType(lua_State* L, int pos, double& out) { return checkNumber(L, pos, out); }

bool TarvixObject::checkType(lua_State* L, int pos, bool& out) {
    // lua_toboolean takes any value and counts everything except nil and false as true, so this
    // check is what keeps numbers and strings out.
    LuaDLL::luaL_checktype(L, pos, LUA_TBOOLEAN);
    out = lua_toboolean(L, pos) != 0;
    return true;
}

// Accepts a Lua string, a number as its text, or a userdata whose object is a boxed std::string.
// Other values give false and an empty `out`, so callers must look at the result.
bool TarvixObject::checkType(lua_State* L, int pos, std::string& out) {
    out.clear();
    const int type = lua_type(L, pos);
    if (type == LUA_TUSERDATA) {
        core::Object* object = checkObj(L, pos);
        // The exact type comparison is what makes the unchecked cast to Boxed below valid.
        if (!object || &object->GetType() != &core::TypeOf<std::string>()) return false;
        out = static_cast<core::Boxed<std::string>*>(object)->Value();
        return true;
    }
    if (type != LUA_TSTRING && type != LUA_TNUMBER) return false;
    // As in readBytes, the copy keeps a number in the caller's slot from being turned into a
    // string.
    lua_pushvalue(L, pos);
    out = LuaDLL::lua_totext(L, -1);
    lua_pop(L, 1);
    return true;
}

// The native reader fills the components in place and reports success as zero. Any other status
// becomes an exception, so this overload never returns false; the vector, quaternion and color
// overloads below keep the same contract.
bool TarvixObject::checkType(lua_State* L, int pos, core::Vector2& out) {
    if (luaS_checkVector2(L, pos, &out.x, &out.y) != 0) invalidValue("vector2", pos);
    return true;
}

bool TarvixObject::checkType(lua_State* L, int pos, core::Vector3& out) {
    if (luaS_checkVector3(L, pos, &out.x, &out.y, &out.z) != 0) invalidValue("vector3", pos);
    return true;
}

bool TarvixObject::checkType(lua_State* L, int pos, core::Vector4& out) {
    if (luaS_checkVector4(L, pos, &out.x, &out.y, &out.z, &out.w) != 0) invalidValue("vector4", pos);
    return true;
}

bool TarvixObject::checkType(lua_State* L, int pos, core::Quaternion& out) {
    if (luaS_checkQuaternion(L, pos, &out.x, &out.y, &out.z, &out.w) != 0) invalidValue("quaternion", pos);
    return true;
}

bool TarvixObject::checkType(lua_State* L, int pos, core::Color& out) {
    if (lua_type(L, pos) == LUA_TUSERDATA) {
        core::Object* object = checkObj(L, pos);
        // A Color32 reaches scripts as a boxed object and not as a value table, so it is
        // recognised and converted here. Other userdata falls through to the native color reader.
        if (object && &object->GetType() == &core::TypeOf<core::Color32>()) {
            out = core::Color(static_cast<core::Boxed<core::Color32>*>(object)->Value());
            return true;
        }
    }
    if (luaS_checkColor(L, pos, &out.r, &out.g, &out.b, &out.a) != 0) invalidValue("color", pos);
    return true;
}

// Goes through the int32_t overload, so the mask takes the bits of that integer as they are: -1
// sets all 32.
bool TarvixObject::checkType(lua_State* L, int pos, core::LayerMask& out) {
    int32_t value = 0;
    checkType(L, pos, value);
    out.value = value;
    return true;
}

// Yields the address of a full userdata block. Light userdata has a type code of its own, so it
// gives nullptr like any other value, and the result is still true.
bool TarvixObject::checkType(lua_State* L, int pos, void*& out) {
    out = lua_type(L, pos) == LUA_TUSERDATA ? lua_touserdata(L, pos) : nullptr;
    return true;
}

bool TarvixObject::checkType(lua_State* L, int pos, core::Ref<LuaFunction>& out) {
    return checkHandle(L, pos, LUA_TFUNCTION, out);
}

bool TarvixObject::checkType(lua_State* L, int pos, core::Ref<LuaTable>& out) {
    return checkHandle(L, pos, LUA_TTABLE, out);
}

bool TarvixObject::checkType(lua_State* L, int pos, core::Ref<LuaThread>& out) {
    return checkHandle(L, pos, LUA_TTHREAD, out);
}

// Resolves a type from a name, from a userdata holding a type object, or from a class table.
// Unsuitable kinds of value throw, whereas a name that FindType cannot resolve gives false with
// `out` null.
bool TarvixObject::checkType(lua_State* L, int pos, const core::Type*& out) {
    out = nullptr;
    switch (lua_type(L, pos)) {
        case LUA_TSTRING: out = FindType(LuaDLL::lua_totext(L, pos)); break;
        case LUA_TUSERDATA: {
            core::Object* object = checkObj(L, pos);
            // A userdata without an object passes this test and ends as null and false; an object
            // of another type throws.
            if (object && &object->GetType() != &core::Type::StaticType())
                throw core::Exception(core::ExceptionKind::Argument,
                                      std::to_string(pos) + " expect Type, got " + object->GetType().Name());
            out = static_cast<const core::Type*>(object);
            break;
        }
        case LUA_TTABLE: {
            // The index is made absolute because every push below shifts what a negative one
            // means: with -1, the pushed key would take the table's place.
            const int table = LuaDLL::lua_absindex(L, pos);
            lua_pushliteral(L, "__type");
            lua_rawget(L, table);
            // A type already stored in the table ends the search without a lookup by name.
            if (!lua_isnil(L, -1)) {
                out = static_cast<const core::Type*>(checkObj(L, -1));
                lua_pop(L, 1);
                return out != nullptr;
            }
            lua_pop(L, 1);
            lua_pushliteral(L, "__fullname");
            lua_rawget(L, table);
            const bool named = lua_isstring(L, -1) != 0;
            // The name is copied before the pop, which gives up the stack slot that kept the Lua
            // string alive.
            const std::string fullName = named ? LuaDLL::lua_totext(L, -1) : std::string();
            lua_pop(L, 1);
            if (!named) throw core::Exception(core::ExceptionKind::Argument, "expect string or type table");
            out = FindType(fullName);
            // Storing the found type lets the next read of this table take the `__type` branch. An
            // unresolved name is not stored, so it is looked up again on the next read.
            if (out) {
                lua_pushliteral(L, "__type");
                pushLightObject(L, const_cast<core::Type*>(out));
                lua_rawset(L, table);
            }
            break;
        }
        default: throw core::Exception(core::ExceptionKind::Argument, "expect string or type table");
    }
    return out != nullptr;
}

// Null passes for any requested type; other values must be instances of it or the call throws. The
// returned Ref is built while the local Var is still alive, which matters for a handle that
// checkVar has just created.
core::Ref<core::Object> TarvixObject::checkType(lua_State* L, int pos, const core::Type& type) {
    const core::Var value = checkVar(L, pos);
    if (value.IsNull()) return nullptr;
    core::Object* object = value.AsObject();
    if (!type.IsInstance(object))
        throw core::Exception(core::ExceptionKind::Argument,
                              "arg " + std::to_string(pos) + " is not type of " + type.Name());
    return object;
}

core::Var TarvixObject::checkVar(lua_State* L, int pos) {
    switch (lua_type(L, pos)) {
        case LUA_TBOOLEAN: return core::Var(lua_toboolean(L, pos) != 0);
        // Whole numbers become doubles too, so a caller that needs an integer type has to convert
        // afterwards.
        case LUA_TNUMBER: return core::Var(static_cast<double>(lua_tonumber(L, pos)));
        case LUA_TSTRING: {
            size_t length = 0;
            const char* bytes = lua_tolstring(L, pos, &length);
            return core::Var(std::string(bytes, length));
        }
        case LUA_TTABLE:
            // Value tables and class tables are tables as well, so both tests must come before the
            // general case, which takes a registry reference and wraps the table in a handle.
            if (isLuaValueType(L, pos)) return readValueTable(L, pos);
            if (isLuaClass(L, pos)) return core::Var(checkObj(L, pos));
            return core::Var(newHandle<LuaTable>(L, pos));
        case LUA_TUSERDATA: return core::Var(checkObj(L, pos));
        case LUA_TFUNCTION: return core::Var(newHandle<LuaFunction>(L, pos));
        case LUA_TTHREAD: return core::Var(newHandle<LuaThread>(L, pos));
        // Nil, an empty position and light userdata all end as a null value.
        default: return {};
    }
}

// Reads the value by its script type first and converts only where that does not fit: a script 3
// meant for an int32_t arrives as the double 3.0 and goes through ChangeType. Failed conversions
// are rethrown with the position and both type names, but errors from the first read pass through
// unchanged.
core::Var TarvixObject::checkVar(lua_State* L, int pos, const core::Type& type) {
    const core::Var value = checkVar(L, pos);
    try {
        // Enumerations are handled before the null return, so nil goes to the integer conversion
        // instead of coming back as null.
        if (type.Kind() == core::TypeKind::Enumeration)
            return core::Var::Enum(type, core::Convert::To<int32_t>(value));
        if (value.IsNull()) return value;
        if (value.GetType()->Is(type)) return value;
        return core::Convert::ChangeType(value, type);
    } catch (const core::Exception& failure) {
        // A null value can have no type, hence the pointer test before its name is used in the
        // message.
        const core::Type* actual = value.GetType();
        throw core::Exception(core::ExceptionKind::Argument,
                              "parameter " + std::to_string(pos) + " expected " + type.Name() + ", got " +
                                  (actual ? actual->Name() : std::string("null")) +
                                  ", exception: " + failure.Message());
    }
}

// The receiver is expected at stack index 1, the same slot that the setBack overloads write to.
core::Object* TarvixObject::selfOf(lua_State* L, const char* nullText) {
    core::Object* object = checkObj(L, 1);
    if (!object) throw core::Exception(core::ExceptionKind::NullReference, nullText);
    return object;
}

core::Object* TarvixObject::checkSelf(lua_State* L) { return selfOf(L, "expect self, but get null"); }

// When the value is neither a string nor a number, `out` is emptied and the result is false.
bool TarvixObject::checkBinaryString(lua_State* L, int pos, std::vector<uint8_t>& out) {
    std::string bytes;
    const bool found = readBytes(L, pos, bytes);
    out.assign(bytes.begin(), bytes.end());
    return found;
}

bool TarvixObject::checkParams(lua_State* L, int pos, std::u16string& out) {
    // This check rejects numbers, which readBytes alone would accept as text, and it is why the
    // result of readBytes can be ignored.
    LuaDLL::luaL_checktype(L, pos, LUA_TSTRING);
    std::string bytes;
    readBytes(L, pos, bytes);
    out = core::utf8::ToUtf16(bytes);
    return true;
}

// Unlike the typed checkVar, a failed conversion returns the original value and does not throw, so
// callers that depend on the target type must check what they got.
core::Var TarvixObject::changeType(const core::Var& value, const core::Type& target) {
    if (value.IsNull() || &target == &core::Object::StaticType() || value.GetType() == &target) return value;
    try {
        return core::Convert::ChangeType(value, target);
    } catch (const core::Exception&) {
        return value;
    }
}

// Hands the changed object to the cache for the value at index 1, while the overloads below write
// components into that slot through the native call.
void TarvixObject::setBack(lua_State* L, core::Object* boxed) { ObjectCache::setBack(L, 1, boxed); }

void TarvixObject::setBack(lua_State* L, const core::Vector2& v) {
    // The native call takes four components whatever the type, so the two that a Vector2 lacks are
    // passed as the marker.
    luaS_setDataVec(L, 1, v.x, v.y, kMissingComponent, kMissingComponent);
}

void TarvixObject::setBack(lua_State* L, const core::Vector3& v) {
    luaS_setDataVec(L, 1, v.x, v.y, v.z, kMissingComponent);
}

void TarvixObject::setBack(lua_State* L, const core::Vector4& v) { luaS_setDataVec(L, 1, v.x, v.y, v.z, v.w); }

void TarvixObject::setBack(lua_State* L, const core::Quaternion& v) {
    luaS_setDataVec(L, 1, v.x, v.y, v.z, v.w);
}

void TarvixObject::setBack(lua_State* L, const core::Color& v) { luaS_setDataVec(L, 1, v.r, v.g, v.b, v.a); }

}  // namespace tarvix::bridge
