// DelegateBridge: the delegate operations, the "__LuaDelegate" table and the state's delegate map.
#include "bridge/binding/DelegateBridge.hpp"

#include <unordered_map>

#include "bridge/state/LuaDLL.hpp"
#include "bridge/state/StateBox.hpp"

namespace tarvix::bridge {

namespace {

// Script global: script function → registry reference of its LuaDelegate.
constexpr const char* kFunctionTable = "__LuaDelegate";
// Registry key of the userdata that holds the state's delegate map.
constexpr const char* kDelegateMapKey = "TarvixDelegateMap";

// What the state knows of one registry reference held by a LuaDelegate.
struct DelegateEntry {
    core::WeakRef<LuaDelegate> handle;       // weak: a handle no delegate keeps alive goes
    const core::Type* servedType = nullptr;  // the one delegate type its function stands behind
};
using DelegateMap = std::unordered_map<int, DelegateEntry>;

using DelegateMapBox = StateBox<DelegateMap>;

// The delegate map of the VM behind `L`; it goes with the VM. Once the VM has begun to close and
// finalized it, asking for it fails.
DelegateMap& delegateMap(lua_State* L) {
    DelegateMap* map = DelegateMapBox::get(L, kDelegateMapKey);
    if (map == nullptr)
        throw core::Exception(core::ExceptionKind::InvalidOperation,
                              "the script state is closing: no delegate can be made");
    return *map;
}

// Pushes the "__LuaDelegate" table; false (and nothing pushed) when the state has none.
bool pushFunctionTable(lua_State* L) {
    lua_pushstring(L, kFunctionTable);
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (lua_istable(L, -1)) return true;
    lua_pop(L, 1);
    return false;
}

// A new handle for the function at `pos`, registered in both maps; the "__LuaDelegate" table is on top.
core::Ref<LuaDelegate> newDelegate(lua_State* L, int pos) {
    lua_pushvalue(L, pos);
    const int reference = luaL_ref(L, LUA_REGISTRYINDEX);
    auto handle = core::MakeRef<LuaDelegate>(L, reference);
    lua_pushvalue(L, pos);
    lua_pushinteger(L, reference);
    lua_rawset(L, -3);
    delegateMap(L)[reference] = DelegateEntry{.handle = handle.get()};
    return handle;
}

}  // namespace

DelegateOp DelegateBridge::extractFunction(lua_State* L, int pos) {
    pos = LuaDLL::lua_absindex(L, pos);
    switch (lua_type(L, pos)) {
        case LUA_TTABLE: {
            lua_rawgeti(L, pos, 1);
            lua_pushliteral(L, "+=");
            const bool combine = lua_rawequal(L, -1, -2) != 0;
            lua_pop(L, 2);
            lua_rawgeti(L, pos, 2);
            return combine ? DelegateOp::Combine : DelegateOp::Remove;
        }
        case LUA_TFUNCTION:
            lua_pushvalue(L, pos);
            return DelegateOp::Assign;
        case LUA_TNONE:
        case LUA_TNIL:
        case LUA_TUSERDATA:
            return DelegateOp::Assign;
        default:
            throw core::Exception(core::ExceptionKind::Argument, "expect valid Delegate");
    }
}

bool DelegateBridge::checkType(lua_State* L, int pos, core::Ref<LuaDelegate>& out) {
    pos = LuaDLL::lua_absindex(L, pos);
    LuaDLL::luaL_checktype(L, pos, LUA_TFUNCTION);
    if (!pushFunctionTable(L))
        throw core::Exception(core::ExceptionKind::InvalidOperation,
                              "the bridge library is not open: no __LuaDelegate table");
    lua_pushvalue(L, pos);
    lua_rawget(L, -2);
    out = nullptr;
    if (lua_type(L, -1) == LUA_TNUMBER) {
        const DelegateMap& map = delegateMap(L);
        auto found = map.find(static_cast<int>(lua_tointeger(L, -1)));
        if (found != map.end()) out = found->second.handle.Lock();
    }
    lua_pop(L, 1);
    if (!out) out = newDelegate(L, pos);
    lua_pop(L, 1);
    return true;
}

void DelegateBridge::removeDelgate(lua_State* L, int reference) {
    if (DelegateMap* map = DelegateMapBox::find(L, kDelegateMapKey))
        if (auto found = map->find(reference); found != map->end() && found->second.handle.Expired())
            map->erase(found);
    if (!pushFunctionTable(L)) return;
    lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
    if (!lua_isnil(L, -1)) {
        lua_pushvalue(L, -1);
        lua_rawget(L, -3);
        const bool ownEntry = lua_type(L, -1) == LUA_TNUMBER && lua_tointeger(L, -1) == reference;
        lua_pop(L, 1);
        if (ownEntry) {
            lua_pushnil(L);
            lua_rawset(L, -3);
            lua_pop(L, 1);
            return;
        }
    }
    lua_pop(L, 2);
}

core::Ref<core::Object> DelegateBridge::servedDelegate(lua_State* L, const LuaDelegate& handle,
                                                       const core::Type& type) {
    DelegateEntry& entry = delegateMap(L)[handle.Ref()];
    if (entry.servedType && entry.servedType != &type)
        throw core::Exception::InvalidCast(*entry.servedType, type);
    entry.servedType = &type;
    return handle.d.Lock();
}

core::Object* DelegateBridge::userdataDelegate(lua_State* L, int pos, const core::Type& type) {
    core::Object* delegate = TarvixObject::checkObj(L, pos);
    if (delegate && !type.IsInstance(delegate)) throw core::Exception::InvalidCast(delegate->GetType(), type);
    return delegate;
}

}  // namespace tarvix::bridge
