// TarvixVarObject: the reflection fallback for objects whose types have no registered metatable.
#pragma once

#include <lua.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Members.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"
#include "platform/core/Var.hpp"

namespace tarvix::bridge {

// Members are read from the member tables that class registrations fill (core::Type::Members),
// along the base chain, own members first. A LuaClassObject reaches the members of the class it
// carries. Every handler runs behind the check closure: true and results, or false and the text.
// Owner thread of the state.
class TarvixVarObject {
public:
    using MemberList = std::vector<const core::MemberInfo*>;

    TarvixVarObject() = delete;

    // Registers the metatables "TarvixVarObject" (__index, __newindex, __gc) and, under the unique
    // name of LuaCSFunctionObject, the one of callable function objects (__call, __gc). Once per
    // state, when the bridge libraries open.
    static void init(lua_State* L);

    static int luaIndex(lua_State* L);
    static int luaNewIndex(lua_State* L);
    // "__call" of a function object: runs the function it holds on the stack as it is.
    static int methodWrapper(lua_State* L);

    // The class a LuaClassObject carries, else the object's run-time type.
    static const core::Type& getType(const core::Object& o);
    // The members named `key` of `type` and its bases (own first); empty when none. The table of a
    // type is built on its first use and kept for the life of the process.
    static const MemberList& GetCacheMembers(const core::Type& type, std::string_view key);

    // The overloads of one method name read from an object, callable from scripts.
    struct MethodWrapper {
        core::Ref<core::Object> self;  // the object (or class object) the method was read from
        MemberList mis;                // every member of the name, in member-table order

        // The script call: the first overload whose parameters fit the arguments, else the first.
        int invoke(lua_State* L) const;
        // The argument at `pos` fits a parameter of type `t`.
        static bool matchType(lua_State* L, int pos, const core::Type& t);
        // The script arguments above `from` fit `m`'s parameters, count and kinds.
        static bool matchType(lua_State* L, int from, const core::MemberInfo& m);
        // Argument `p` converted for a parameter of type `t`.
        static core::Var checkVar(lua_State* L, int p, const core::Type& t);
        // One converted value per parameter of `m` (null where no script argument is left).
        static std::vector<core::Var> checkArgs(lua_State* L, int from, const core::MemberInfo& m);
        // Converts, invokes `m` on self and answers true, the result and the out values.
        int forceInvoke(lua_State* L, const core::MemberInfo& m) const;
    };

private:
    static int indexString(lua_State* L, core::Object& self, const std::string& key);
    static int indexInt(lua_State* L, core::Object& self, int32_t index);
    static int indexObject(lua_State* L, core::Object& self, core::Object* key);
    static int newindexString(lua_State* L, core::Object& self, const std::string& key);
    static int newindexInt(lua_State* L, core::Object& self, int32_t index);
    static int newindexObject(lua_State* L, core::Object& self, const core::Var& key, const core::Var& value);
};

}  // namespace tarvix::bridge
