// Export2Lua: the class's member lists and the once-per-process registration of global functions.
#include "script_api/export/Export2Lua.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "script_api/export/GlobalExport.hpp"

namespace tarvix::script_api {

namespace {

// Builds the script class from the collected member lists and copies the filled global slots into
// Lua. Both lists are function-local statics, so they exist at first use whatever the start-up
// order, and they outlast any single Lua state. Member lists have to be added before reg runs,
// because it reads them once. Recorded keys block repeats, so a second state gets no global
// functions until the keys are forgotten.
std::vector<Export2Lua::MemberAdder>& memberAdders() {
    static std::vector<Export2Lua::MemberAdder> adders;
    return adders;
}

// Every registration key used so far in this process.
std::vector<std::string>& funcList() {
    static std::vector<std::string> keys;
    return keys;
}

}  // namespace

void Export2Lua::addMembers(MemberAdder adder) {
    std::vector<MemberAdder>& adders = memberAdders();
    if (std::find(adders.begin(), adders.end(), adder) == adders.end()) adders.push_back(adder);
}

void Export2Lua::reg(lua_State* L) {
    {
        Export2LuaBinder binder(L, "Export2Lua");
        binder.constructor<&bridge::construct<Export2LuaClass>>();
        // A copy: an adder may register further adders, which would move the list under the loop.
        const std::vector<MemberAdder> adders = memberAdders();
        for (MemberAdder adder : adders) adder(binder);
        binder.end();
    }
    lua_getglobal(L, "Export2Lua");
    for (const GlobalExport::Slot& slot : GlobalExport::slots()) {
        // A slot filled after this point does not reach the class of this state.
        if (!slot.classMember || !slot.function) continue;
        lua_pushlstring(L, slot.name.data(), slot.name.size());
        lua_pushcfunction(L, slot.function);
        // The raw write bypasses any __newindex handler on the class table.
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

void Export2Lua::Export(lua_State* L) { ExportGlobal(L); }

void Export2Lua::ExportGlobal(lua_State* L) {
    for (const GlobalExport::Slot& slot : GlobalExport::slots())
        if (slot.function) RegisterFunc(L, slot.function, slot.name, globalName);
}

bool Export2Lua::RegisterFunc(lua_State* L, lua_CFunction func, std::string_view funcName,
                              std::string_view tableName) {
    // The key is recorded before Lua is touched, so the name counts as used from here on.
    if (!CheckFuncName(funcName, tableName)) return false;
    // A string_view need not end in a zero byte, which the Lua calls below rely on.
    const std::string name(funcName);
    if (tableName.empty()) {
        lua_pushcfunction(L, func);
        lua_setglobal(L, name.c_str());
        return true;
    }
    const int top = lua_gettop(L);
    const std::string table(tableName);
    lua_getglobal(L, table.c_str());
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_setglobal(L, table.c_str());
        lua_getglobal(L, table.c_str());
    }
    lua_pushcfunction(L, func);
    lua_setfield(L, -2, name.c_str());
    lua_settop(L, top);
    return true;
}

bool Export2Lua::CheckFuncName(std::string_view funcName, std::string_view tableName) {
    // "GlobalExport" and "Pay" give "GlobalExport.Pay", so a plain global "Pay" does not clash
    // with it.
    std::string key =
        tableName.empty() ? std::string(funcName) : std::string(tableName) + "." + std::string(funcName);
    std::vector<std::string>& keys = funcList();
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) return false;
    keys.push_back(std::move(key));
    return true;
}

void Export2Lua::ForgetRegisteredKeys() { funcList().clear(); }

}  // namespace tarvix::script_api
