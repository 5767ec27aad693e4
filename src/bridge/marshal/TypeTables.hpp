// TypeTables: the class, static and instance tables that make framework types visible to scripts.
#pragma once

#include <cstdint>
#include <lua.hpp>
#include <string_view>

#include "bridge/state/LuaDLL.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::bridge {

// A class registration is getTypeTable, addMember calls and one createTypeMetatable; an
// enumeration's is getEnumTable, addMember of each value and a pop. Every function stored in a type
// table is pushed behind the state's check closure. Owner thread only.
//
// Layout: the class table sits at the dotted script name with "__fullname" (the unique name) and
// the static table as metatable; the static table is in the registry under the full name, the
// instance table (metatable of every userdata of exactly that type) under the unique name. Each has
// "__parent": the tables of the nearest registered base, the instance chain ending in the base
// object table "__luabaseobject".
class TypeTables {
public:
    TypeTables() = delete;

    // Builds the base object table (ToString, GetHashCode, Equals, GetType, Unlink); once per state,
    // before any registration.
    static void init(lua_State* L);

    // Walks the dotted name from the globals, creating missing tables (raw); leaves the last on top.
    static void newTypeTable(lua_State* L, std::string_view dottedName);
    // newTypeTable, then a new static and a new instance table: class, static, instance (top).
    static void getTypeTable(lua_State* L, std::string_view dottedName);
    // newTypeTable only: the enumeration's class table on top.
    static void getEnumTable(lua_State* L, std::string_view dottedName);

    // With the three tables of getTypeTable on the stack: a name ending in "_s" goes to the static
    // table without the suffix, any other to the instance table.
    static void addMember(lua_State* L, std::string_view name, LuaCSFunction function);
    static void addMember(lua_State* L, std::string_view name, LuaCSFunction function, bool instance);
    // A property entry {getter or nil, setter or nil}.
    static void addMember(lua_State* L, std::string_view name, LuaCSFunction getter, LuaCSFunction setter,
                          bool instance);
    // The same for functions that raise their own failures (TarvixObject::raising): stored
    // as plain functions, without the check closure.
    struct Raising {
        lua_CFunction function;  // null for no getter or setter
    };
    static void addMember(lua_State* L, std::string_view name, Raising function, bool instance);
    static void addMember(lua_State* L, std::string_view name, Raising getter, Raising setter, bool instance);
    // An enumeration member into the table on top.
    static void addMember(lua_State* L, int32_t value, std::string_view name);
    // One function into the namespace table at the dotted name; the stack is left as it was.
    static void reg(lua_State* L, std::string_view name, LuaCSFunction function, std::string_view dottedName);

    // Completes and stores the three tables of getTypeTable and pops them. `constructor` null: the
    // class answers "Can't new this object". `base`: where the walk for the nearest registered base
    // starts (null, or the root type, for none).
    static void createTypeMetatable(lua_State* L, const core::Type& type);
    static void createTypeMetatable(lua_State* L, LuaCSFunction constructor, const core::Type& type);
    static void createTypeMetatable(lua_State* L, LuaCSFunction constructor, const core::Type& type,
                                    const core::Type* base);
    // Fill the instance table / the static table on top, store it and pop it.
    static void completeInstanceMeta(lua_State* L, const core::Type& type);
    static void completeTypeMeta(lua_State* L, LuaCSFunction constructor, const core::Type& type);

    // Operators: pushes the error handler and the operator member found along the first operand's
    // metatable chain ("No {failName} operator" when none); returns the handler's index.
    static int getOpFunction(lua_State* L, const char* member, const char* failName);
    // Call the operator member with both operands, or with the one; a failing member is reported by
    // the error handler and yields nil. Result convention.
    static int luaOp(lua_State* L, const char* member, const char* failName);
    static int luaUnaryOp(lua_State* L, const char* member, const char* failName);
    static int luaAdd(lua_State* L);
    static int luaSub(lua_State* L);
    static int luaMul(lua_State* L);
    static int luaDiv(lua_State* L);
    static int luaUnm(lua_State* L);
    static int luaEq(lua_State* L);
    static int luaLt(lua_State* L);
    static int luaLe(lua_State* L);

    // The "__call" of classes without a constructor: false and "Can't new this object".
    static int noConstructor(lua_State* L);
    // Removes the metatable of the value at `pos` and forgets `object` in the object cache.
    static void gc(lua_State* L, int pos, core::Object* object);
    // The colour and the 2-, 3-, 4-vector and quaternion types, which the value-type script implements.
    static bool isImplByLua(const core::Type& type);

    // The base object table's functions (result convention); argument 1 is read untyped.
    static int ToString(lua_State* L);
    static int GetHashCode(lua_State* L);
    static int Equals(lua_State* L);
    static int GetType(lua_State* L);
    static int Unlink(lua_State* L);
};

}  // namespace tarvix::bridge
