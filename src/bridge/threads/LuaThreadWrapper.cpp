// LuaThreadWrapper: creating, resuming and reading a script thread.
#include "bridge/threads/LuaThreadWrapper.hpp"

#include <string>

#include "bridge/state/Logger.hpp"
#include "bridge/marshal/TarvixObject.hpp"
#include "platform/core/Exception.hpp"

namespace tarvix::bridge {

TARVIX_DEFINE_TYPE(LuaThreadWrapper, "Tarvix.LuaThreadWrapper", TarvixVar)

namespace {

// A new thread with the function on its stack, referenced in the registry; answers the reference.
int newThreadReference(const LuaFunction& function) {
    lua_State* L = function.L();
    lua_State* thread = lua_newthread(L);
    function.push(thread);
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

}  // namespace

LuaThreadWrapper::LuaThreadWrapper(const LuaFunction& function)
    : TarvixVar(function.state(), newThreadReference(function)) {
    lua_State* L = this->L();
    push(L);
    _thread = lua_tothread(L, -1);
    lua_pop(L, 1);
}

bool LuaThreadWrapper::Resume(core::Var& result, std::span<const core::Var> args) {
    result = nullptr;
    if (!_thread) return false;
    L();  // the owner-thread and open-state checks, before the thread is touched
    const int status = lua_status(_thread);
    if (status != 0 && status != LUA_YIELD) {
        Logger::LogError("thread: wrong status ?= " + std::to_string(status));
        return false;
    }
    // A thread that returned has nothing left to run; resuming it would call whatever lies there.
    if (status == 0 && lua_gettop(_thread) == 0) return false;
    if (status == LUA_YIELD) lua_settop(_thread, 0);
    if (!lua_checkstack(_thread, static_cast<int>(args.size()) + 1))
        throw core::Exception(core::ExceptionKind::InvalidOperation, "too many arguments to resume a thread");
    for (const core::Var& arg : args) TarvixObject::pushVar(_thread, arg);
    const int outcome = lua_resume(_thread, static_cast<int>(args.size()));
    if (outcome == 0) {
        lua_settop(_thread, 0);
        return false;
    }
    if (outcome == LUA_YIELD) {
        result = TopObjects(lua_gettop(_thread));
        return true;
    }
    Logger::LogError("wrong result ?= " + std::to_string(outcome) +
                     " err: " + LuaDLL::lua_totext(_thread, -1));
    return false;
}

core::Var LuaThreadWrapper::TopObjects(int count) const {
    if (!_thread || count <= 0) return nullptr;
    TarvixState& owner = liveState();
    lua_State* L = owner.L();
    const int from = lua_gettop(L);
    if (!lua_checkstack(_thread, count) || !lua_checkstack(L, count))
        throw core::Exception(core::ExceptionKind::InvalidOperation, "too many values on a thread");
    for (int i = 1; i <= count; ++i) lua_pushvalue(_thread, i);
    lua_xmove(_thread, L, count);
    return owner.topObjects(from);
}

void LuaThreadWrapper::Dispose() {
    TarvixVar::Dispose();
    _thread = nullptr;
}

}  // namespace tarvix::bridge
