// StateBox: a native value kept in a registry userdata of a script VM, so that it goes with the VM.
#pragma once

#include <lua.hpp>
#include <new>
#include <utility>

namespace tarvix::bridge {

// One T per VM and registry key, made on first use. The userdata's finalizer, run when the VM
// closes, destroys the value; a flag that outlives it tells later callers (finalizers run later in
// the same close) that the value is gone. Owner thread only.
template <class T>
class StateBox {
public:
    StateBox() = delete;

    // The value, or null while none was made or once the VM's close has destroyed it.
    static T* find(lua_State* L, const char* key) {
        Box* box = findBox(L, key);
        return box && !box->closed ? &box->value : nullptr;
    }
    // The value, made when missing; null once the VM's close has destroyed it.
    static T* get(lua_State* L, const char* key) {
        Box* box = findBox(L, key);
        if (box == nullptr) box = makeBox(L, key);
        return box->closed ? nullptr : &box->value;
    }

private:
    struct Box {
        T value;
        bool closed = false;  // set by the finalizer, before the value is destroyed
    };

    static Box* findBox(lua_State* L, const char* key) {
        lua_getfield(L, LUA_REGISTRYINDEX, key);
        auto* box = static_cast<Box*>(lua_touserdata(L, -1));
        lua_pop(L, 1);
        return box;
    }

    static Box* makeBox(lua_State* L, const char* key) {
        auto* box = new (lua_newuserdata(L, sizeof(Box))) Box();
        lua_createtable(L, 0, 1);
        lua_pushcfunction(L, &finalize);
        lua_setfield(L, -2, "__gc");
        lua_setmetatable(L, -2);
        lua_setfield(L, LUA_REGISTRYINDEX, key);
        return box;
    }

    // The value is moved out and the box marked closed first, so that whatever its destruction
    // does finds the box closed.
    static int finalize(lua_State* L) {
        auto* box = static_cast<Box*>(lua_touserdata(L, 1));
        if (box == nullptr || box->closed) return 0;
        T value = std::move(box->value);
        box->value.~T();
        box->closed = true;
        return 0;
    }
};

}  // namespace tarvix::bridge
