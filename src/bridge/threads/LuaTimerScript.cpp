// LuaTimerScript: argument checks, the script-function callbacks and the class registration.
#include "bridge/threads/LuaTimerScript.hpp"

#include <exception>
#include <string>

#include "bridge/binding/DelegateBridge.hpp"
#include "bridge/binding/StaticClass.hpp"
#include "bridge/marshal/TypeTables.hpp"
#include "bridge/state/Logger.hpp"
#include "bridge/threads/LuaTimer.hpp"

namespace tarvix::bridge {

namespace {

template <class R>
using TimerDelegate = core::Delegate<R(int32_t)>;

int32_t checkInt(lua_State* L, int pos) { return static_cast<int32_t>(LuaDLL::luaL_checkinteger(L, pos)); }

// A repeating timer's function: its last result decides; with no result, or after a failure, the
// error handler is what stays on top, and it counts as true.
bool repeatingBody(LuaDelegate* handle, int32_t sn) {
    lua_State* L = handle->L();
    LuaStackGuard restore(L);
    const int errfunc = TarvixObject::pushTry(L);
    lua_pushinteger(L, sn);
    handle->pcall(1, errfunc);
    return lua_toboolean(L, -1) != 0;
}

// Runs a callback for the wheel, which takes no failures: a closed state or the like is logged, and
// a repeating timer then stops.
template <class R>
R fire(const core::Ref<TimerDelegate<R>>& callback, int32_t sn) {
    try {
        return callback->Invoke(sn);
    } catch (const std::exception& failure) {
        Logger::LogError(std::string("LuaTimer callback failed: ") + failure.what());
    }
    return R();
}

int answerSerial(lua_State* L, int32_t sn) {
    lua_pushboolean(L, 1);
    lua_pushinteger(L, sn);
    return 2;
}

int add(lua_State* L) {
    return TarvixObject::guard(L, [L] {
        LuaTimer& timers = LuaTimer::Instance();
        switch (lua_gettop(L)) {
            case 2: {
                const int32_t delay = checkInt(L, 1);
                auto callback = DelegateBridge::functionDelegate<TimerDelegate<void>>(
                    L, 2, &LuaDelegation::Adapter<TimerDelegate<void>>::invoke);
                return answerSerial(L, timers.add(L, delay, [callback](int32_t sn) { fire(callback, sn); }));
            }
            case 3: {
                const int32_t delay = checkInt(L, 1);
                const int32_t cycle = checkInt(L, 2);
                auto callback = DelegateBridge::functionDelegate<TimerDelegate<bool>>(L, 3, &repeatingBody);
                return answerSerial(
                    L, timers.add(L, delay, cycle, [callback](int32_t sn) { return fire(callback, sn); }));
            }
            default:
                return TarvixObject::error(L, "Argument error");
        }
    });
}

int del(lua_State* L) {
    return TarvixObject::guard(L, [L] {
        LuaTimer::Instance().del(checkInt(L, 1));
        return TarvixObject::ok(L);
    });
}

int deleteAll(lua_State* L) {
    return TarvixObject::guard(L, [L] {
        LuaTimer::Instance().DeleteAll(L);
        return TarvixObject::ok(L);
    });
}

}  // namespace

void LuaTimerScript::reg(lua_State* L) {
    LuaTimer::Instance().init();
    TypeTables::getTypeTable(L, "LuaTimer");
    TypeTables::addMember(L, "Add", &add, false);
    TypeTables::addMember(L, "Delete", &del, false);
    TypeTables::addMember(L, "DeleteAll", &deleteAll, false);
    TypeTables::createTypeMetatable(L, nullptr, StaticClass<"LuaTimer">::StaticType());
}

}  // namespace tarvix::bridge
