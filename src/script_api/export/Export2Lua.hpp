// Export2Lua: the script class "Export2Lua" and the registration of the global function table.
//
// Members of the script class come from every layer. A layer adds its members at start-up, from
// its own registration function that the application runs before the bridge's binding, with one
// function that lists them on the class's binder (the binding DSL of bridge/binding/Bind.hpp):
//
//     void addNetMembers(script_api::Export2LuaBinder& cls) {
//         cls.staticMethod<"SetPackName", &SetPackName>()
//             .staticMethod<"GetPackKey", &GetPackKey>();
//     }
//     ...
//     script_api::Export2Lua::addMembers(&addNetMembers);
//
// Members are static (called with a point: Export2Lua.GetTime()) and follow the result convention:
// a failure they throw reaches the script as an error carrying its text. The global function
// table's slots marked as class members (GlobalExport) are added as plain functions of the class.
#pragma once

#include <lua.hpp>
#include <string_view>

#include "bridge/binding/Bind.hpp"
#include "bridge/binding/StaticClass.hpp"

namespace tarvix::script_api {

using Export2LuaClass = bridge::StatelessClass<"Export2Lua">;
using Export2LuaBinder = bridge::ClassBinder<Export2LuaClass>;

class Export2Lua {
public:
    using MemberAdder = void (*)(Export2LuaBinder&);

    // Name of the script table that receives the global functions.
    static constexpr std::string_view globalName = "GlobalExport";

    Export2Lua() = delete;

    // Adds a list of members to the script class; adding the same function again adds nothing.
    static void addMembers(MemberAdder adder);
    // The registration function of the class's binder-list slot: every added member list in the
    // order added, then the plain class-member functions of the global function table.
    static void reg(lua_State* L);

    // The script host's entry: ExportGlobal.
    static void Export(lua_State* L);
    // Registers every filled slot of the global function table under globalName, in slot order.
    static void ExportGlobal(lua_State* L);
    // Registers `func` as `funcName` of the global table `tableName` (created when it is no table),
    // or as the global `funcName` when `tableName` is empty; the stack is left as it was. False, and
    // nothing registered, when the key was registered before in this process.
    static bool RegisterFunc(lua_State* L, lua_CFunction func, std::string_view funcName,
                             std::string_view tableName);
    // Records the key tableName.funcName (funcName alone without a table); false when already held.
    static bool CheckFuncName(std::string_view funcName, std::string_view tableName);
    // Forgets every recorded key, as a new process would have none (tests run many states).
    static void ForgetRegisteredKeys();
};

}  // namespace tarvix::script_api
