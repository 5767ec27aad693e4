// TarvixObject: the static marshalling core: result convention, push and check of every value kind.
#pragma once

#include <cstdint>
#include <exception>
#include <lua.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/state/BridgeCheck.hpp"
#include "bridge/state/LuaDLL.hpp"
#include "bridge/state/NativeEntries.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"
#include "platform/core/Var.hpp"

namespace tarvix::core {
struct MemberInfo;
class ArrayBase;
template <class T>
class Array;
struct Vector2;
struct Vector3;
struct Vector4;
struct Quaternion;
struct Color;
struct Color32;
struct RaycastHit;
struct RaycastHit2D;
struct LayerMask;
}  // namespace tarvix::core

namespace tarvix::engine {
class EngineObject;
}

namespace tarvix::bridge {

class LuaFunction;
class LuaTable;
class LuaThread;

// Per-kind typed check, push and match (bridge/Marshal.hpp). The member templates below use it, so
// code that instantiates them includes Marshal.hpp.
template <class T, class Enable = void>
struct Marshal;

// Every member is static. Positions are absolute stack indices of arguments (1 is the first; for an
// instance member it is the object). Checks and pushes raise core::Exception with the texts scripts
// see; only the enclosing script-callable function catches them (see `guard`).
class TarvixObject {
public:
    TarvixObject() = delete;

    // --- Result convention of script-callable functions -------------------------------------------
    // true; returns 1.
    static int ok(lua_State* L);
    // true moved below the top `count` values; returns count + 1.
    static int ok(lua_State* L, int count);
    // false and the failure's full text form ("{Kind}: {message}" for core::Exception); returns 2.
    static int error(lua_State* L, const std::exception& failure);
    // false and the text; returns 2.
    static int error(lua_State* L, std::string_view text);
    // Raises core::Exception with the text when the condition is false. (Named so as not to meet the
    // standard assert macro.)
    static void assertTrue(bool condition, std::string_view text);
    // Runs `body` (which returns its result count under the convention) and answers false and the
    // text of any failure instead of letting it cross into the script VM.
    template <class Body>
    static int guard(lua_State* L, Body&& body) noexcept;
    // Turns the `results` values on top (flag first) into what the check closure gives a script:
    // the values after a true flag, or the text after a false one raised as a script error with the
    // caller's position, as an assertion there would. For functions stored without the closure.
    static int raiseOnFailure(lua_State* L, int results);
    // What `body` answers when it has pushed false and a failure text with `error`.
    static constexpr int failed = -1;
    // Runs `body`, which answers its results without the flag (or `failed`), and raises any failure
    // of it as raiseOnFailure does: a call that succeeds pushes and removes no flag.
    template <class Body>
    static int raising(lua_State* L, Body&& body);

    // --- Push (framework to script): each pushes exactly one value ---------------------------------
    static void pushValue(lua_State* L, int8_t v) { lua_pushinteger(L, v); }
    static void pushValue(lua_State* L, uint8_t v) { lua_pushinteger(L, v); }
    static void pushValue(lua_State* L, char16_t v) { lua_pushinteger(L, v); }
    static void pushValue(lua_State* L, int16_t v) { lua_pushinteger(L, v); }
    static void pushValue(lua_State* L, uint16_t v) { lua_pushinteger(L, v); }
    static void pushValue(lua_State* L, int32_t v) { lua_pushinteger(L, v); }
    static void pushValue(lua_State* L, uint32_t v) { lua_pushnumber(L, v); }
    static void pushValue(lua_State* L, int64_t v) { lua_pushnumber(L, static_cast<double>(v)); }
    static void pushValue(lua_State* L, uint64_t v) { lua_pushnumber(L, static_cast<double>(v)); }
    static void pushValue(lua_State* L, float v) { lua_pushnumber(L, v); }
    static void pushValue(lua_State* L, double v) { lua_pushnumber(L, v); }
    static void pushValue(lua_State* L, bool v) { lua_pushboolean(L, v ? 1 : 0); }
    static void pushValue(lua_State* L, std::string_view v);
    static void pushValue(lua_State* L, const std::string& v) { pushValue(L, std::string_view(v)); }
    static void pushValue(lua_State* L, const char* v) { pushValue(L, std::string_view(v)); }
    // The function wrapped in the state's check closure.
    static void pushValue(lua_State* L, LuaCSFunction f);
    // The referenced table; null gives nil.
    static void pushValue(lua_State* L, const LuaTable* t);
    static void pushValue(lua_State* L, const core::Var& v) { pushVar(L, v); }
    static void pushValue(lua_State* L, core::ArrayBase* a);
    // Nil when null or destroyed, else through the object cache. (Animation-state handles get the
    // same treatment once the engine has animation.)
    static void pushValue(lua_State* L, engine::EngineObject* o);
    static void pushValue(lua_State* L, const core::Vector2& v);
    static void pushValue(lua_State* L, const core::Vector3& v);
    static void pushValue(lua_State* L, const core::Vector4& v);
    static void pushValue(lua_State* L, const core::Quaternion& v);
    static void pushValue(lua_State* L, const core::Color& v);
    // Boxed records: a new userdata on every push.
    static void pushValue(lua_State* L, const core::Color32& v);
    static void pushValue(lua_State* L, const core::RaycastHit& v);
    static void pushValue(lua_State* L, const core::RaycastHit2D& v);

    // Run-time dispatch on a value whose kind is known only at run time.
    static void pushVar(lua_State* L, const core::Var& v);
    // Through the object cache (arrays with the metatable "TarvixArray").
    static void pushObject(lua_State* L, core::Object* o);
    static void pushObject(lua_State* L, core::ArrayBase* a);
    // pushObject of an object the caller holds by one counted reference (see ObjectCache::pushHeld).
    static void pushHeldObject(lua_State* L, core::Object* o);
    static void pushLightObject(lua_State* L, core::Object* o) { pushObject(L, o); }
    // Under the metatable of the given interface type.
    static void pushInterface(lua_State* L, core::Object* o, const core::Type& interfaceType);
    static void pushEnum(lua_State* L, int32_t value);

    // --- Check (script to framework) -----------------------------------------------------------------
    // Numbers: a number is required ("arg {0} expect number, got {1}"); integers are taken through
    // LuaDLL::numberToInt64 and narrowed keeping the low bits; 64-bit values truncate toward zero.
    static bool checkType(lua_State* L, int pos, int8_t& out);
    static bool checkType(lua_State* L, int pos, uint8_t& out);
    static bool checkType(lua_State* L, int pos, char16_t& out);
    static bool checkType(lua_State* L, int pos, int16_t& out);
    static bool checkType(lua_State* L, int pos, uint16_t& out);
    static bool checkType(lua_State* L, int pos, int32_t& out);
    static bool checkType(lua_State* L, int pos, uint32_t& out);
    static bool checkType(lua_State* L, int pos, int64_t& out);
    static bool checkType(lua_State* L, int pos, uint64_t& out);
    static bool checkType(lua_State* L, int pos, float& out);
    static bool checkType(lua_State* L, int pos, double& out);
    static bool checkType(lua_State* L, int pos, bool& out);
    // A string, a number (its text form) or a userdata carrying a text; anything else gives the
    // empty text and false without failing.
    static bool checkType(lua_State* L, int pos, std::string& out);
    // Value tables; failure "Invalid vector3 argument at {0}" and the like. Colour also accepts a
    // userdata carrying a Color32.
    static bool checkType(lua_State* L, int pos, core::Vector2& out);
    static bool checkType(lua_State* L, int pos, core::Vector3& out);
    static bool checkType(lua_State* L, int pos, core::Vector4& out);
    static bool checkType(lua_State* L, int pos, core::Quaternion& out);
    static bool checkType(lua_State* L, int pos, core::Color& out);
    // A number, made into the mask.
    static bool checkType(lua_State* L, int pos, core::LayerMask& out);
    // The raw address of the userdata there, null for anything else.
    static bool checkType(lua_State* L, int pos, void*& out);
    // nil gives null; a value of the handle's kind a new handle with a fresh registry reference;
    // anything else fails with the facade's type message.
    static bool checkType(lua_State* L, int pos, core::Ref<LuaFunction>& out);
    static bool checkType(lua_State* L, int pos, core::Ref<LuaTable>& out);
    static bool checkType(lua_State* L, int pos, core::Ref<LuaThread>& out);
    // A type descriptor from a name, a descriptor userdata or a class table (filling its "__type").
    static bool checkType(lua_State* L, int pos, const core::Type*& out);
    // Typed object check: null (nil, or anything that reads as null) succeeds; otherwise the value
    // must be an instance of `type`, else "arg {0} is not type of {1}".
    static core::Ref<core::Object> checkType(lua_State* L, int pos, const core::Type& type);
    template <class T>
    static bool checkType(lua_State* L, int pos, core::Ref<T>& out);

    // The untyped read, and the read converted to a target type.
    static core::Var checkVar(lua_State* L, int pos);
    static core::Var checkVar(lua_State* L, int pos, const core::Type& type);
    // The object carried by the value at the position, or null.
    static core::Object* checkObj(lua_State* L, int pos) { return luaS_rawobject(L, pos); }
    // The object at position 1: "expect self, but get null" when there is none.
    static core::Object* checkSelf(lua_State* L);
    // As above with "arg 1 expect self, but get null"; an object that is not a T is a cast failure.
    template <class T>
    static T* checkSelf(lua_State* L);
    // A string's raw bytes (a number's text form); anything else gives false without failing.
    static bool checkBinaryString(lua_State* L, int pos, std::vector<uint8_t>& out);
    // The arguments from `pos` to the top, each read with the element kind's check.
    template <class T>
    static bool checkParams(lua_State* L, int pos, std::vector<T>& out);
    // The characters of one string argument (string required).
    static bool checkParams(lua_State* L, int pos, std::u16string& out);
    // nil gives nothing; otherwise checkVar with the target type; a null result gives nothing.
    template <class T>
    static bool checkNullable(lua_State* L, int pos, std::optional<T>& out);
    // An array of T made from a script table (every raw element 1..n converted), or the array of an
    // array userdata of exactly that element type; anything else gives null and false.
    template <class T>
    static bool checkArray(lua_State* L, int pos, core::Ref<core::Array<T>>& out);

    // Conversion for stores: unchanged when the target is the root type, the object is null or
    // already of the target type; otherwise the general conversion, and on failure unchanged.
    static core::Var changeType(const core::Var& value, const core::Type& target);

    // Write-back of a changed value-kind self argument into position 1.
    static void setBack(lua_State* L, core::Object* boxed);
    static void setBack(lua_State* L, const core::Vector2& v);
    static void setBack(lua_State* L, const core::Vector3& v);
    static void setBack(lua_State* L, const core::Vector4& v);
    static void setBack(lua_State* L, const core::Quaternion& v);
    static void setBack(lua_State* L, const core::Color& v);

    // --- Other operations ----------------------------------------------------------------------------
    // On the owner thread: the state's handler index; elsewhere logs "Can't call lua function in bg
    // thread" and returns 0.
    static int pushTry(lua_State* L);
    // Plain "__tostring" of a class table: its raw "__fullname".
    static int typeToString(lua_State* L);
    // Plain "__gc" of every object userdata: releases the id it carries.
    static int luaGC(lua_State* L);
    // Pushes the value's metatable; "expect luaobject as first argument" when it has none.
    static void checkLuaObject(lua_State* L, int pos);
    static bool isTypeTable(lua_State* L, int pos);
    // A script class instance (native class test with no name).
    static bool isLuaClass(lua_State* L, int pos);
    // A value table (native value-table test with no name).
    static bool isLuaValueType(lua_State* L, int pos);
    static bool luaTypeCheck(lua_State* L, int pos, const char* shortTypeName);
    // By unique name, else by full name; null when none.
    static const core::Type* FindType(std::string_view name);
    // "{type short name}.{method name}" for a method reached through `type`, made once per method.
    // Owner thread.
    static const std::string& GetMethodName(const core::Type& type, const core::MemberInfo& method);

private:
    static bool checkNumber(lua_State* L, int pos, double& out);
    static core::Object* selfOf(lua_State* L, const char* nullText);
    static void throwCast(const core::Object& object, const core::Type& target);
    static int errorOfCurrentException(lua_State* L) noexcept;
};

template <class T>
bool TarvixObject::checkType(lua_State* L, int pos, core::Ref<T>& out) {
    core::Ref<core::Object> object = checkType(L, pos, T::StaticType());
    out = core::Ref<T>(static_cast<T*>(object.get()));
    return true;
}

template <class T>
T* TarvixObject::checkSelf(lua_State* L) {
    core::Object* object = selfOf(L, "arg 1 expect self, but get null");
    if (!T::StaticType().IsInstance(object)) throwCast(*object, T::StaticType());
    return static_cast<T*>(object);
}

template <class Body>
int TarvixObject::guard(lua_State* L, Body&& body) noexcept {
    int results = 0;
    try {
        results = body();
    } catch (...) {
        results = errorOfCurrentException(L);
    }
    TARVIX_BRIDGE_CHECK(results >= 0 && results <= lua_gettop(L),
                        "a script-callable function answers only values it left on the stack");
    return results;
}

template <class Body>
int TarvixObject::raising(lua_State* L, Body&& body) {
    int results = failed;
    try {
        results = body();
    } catch (...) {
        errorOfCurrentException(L);
    }
    // Raised outside the handler, once every C++ object of the body is gone.
    if (results == failed) return raiseOnFailure(L, 2);
    TARVIX_BRIDGE_CHECK(results >= 0 && results <= lua_gettop(L),
                        "a script-callable function answers only values it left on the stack");
    return results;
}

}  // namespace tarvix::bridge
