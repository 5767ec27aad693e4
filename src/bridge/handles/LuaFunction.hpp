// LuaFunction: handle to a script function, called with the result shapes of the bridge.
#pragma once

#include <lua.hpp>
#include <span>

#include "bridge/handles/TarvixVar.hpp"
#include "platform/core/Var.hpp"

namespace tarvix::bridge {

class LuaFunction : public TarvixVar {
    TARVIX_OBJECT(LuaFunction)

public:
    LuaFunction(lua_State* L, int reference);
    LuaFunction(TarvixState* state, int reference);

    // Protected call of the function with the `nArgs` values on top, the error handler at the
    // absolute index `errfunc` below them. Off the owner thread logs "Can't call lua function in bg
    // thread" and answers false touching nothing; a referenced value that is no function fails with
    // "Call invalid function.". A script error is reported by the handler and answers false with its
    // value popped; on success the results sit above `errfunc`.
    bool pcall(int nArgs, int errfunc);
    // pcall, then the handler at `errfunc` is removed whatever the outcome.
    bool innerCall(int nArgs, int errfunc);
    // pcall for callers that hold `L` from this handle's L() (so live and on the owner thread).
    bool callOnOwner(lua_State* L, int nArgs, int errfunc);
    // The same with the function pushed first and then the arguments that `pushArgs(L)` pushes and
    // counts, so no value is moved; the handler stays at `errfunc` for further calls.
    template <class PushArgs>
    bool callPushing(lua_State* L, int errfunc, PushArgs&& pushArgs) {
        pushFunction(L);
        const int nArgs = pushArgs(L);
        return protectedCall(L, nArgs, errfunc);
    }

    // Calls with results: nothing (or a failure, which went to the error log) gives null, one result
    // that value, several an object array of all of them in order. The stack ends where it began.
    core::Var call();
    core::Var call(std::span<const core::Var> args);
    // The receiver first, then the arguments.
    core::Var call(const core::Var& self, std::span<const core::Var> args);

protected:
    LuaFunction(lua_State* L, int reference, TarvixState::UnRefAction release);

private:
    core::Var callWith(const core::Var* self, std::span<const core::Var> args);
    // Pushes the referenced value of a handle known to hold one; "Call invalid function." (with
    // nothing pushed) for a non-function.
    void pushFunction(lua_State* L) const {
        lua_rawgeti(L, LUA_REGISTRYINDEX, Ref());
        if (!m_heldFunction) requireFunction(L);
    }
    // Tests the value on top once per handle: pops it and fails when it is no function.
    void requireFunction(lua_State* L) const;
    // Runs the function and the `nArgs` arguments above it; a failure pops the handler's value.
    static bool protectedCall(lua_State* L, int nArgs, int errfunc);

    mutable bool m_heldFunction = false;  // the referenced value was found to be a function (owner thread)
};

}  // namespace tarvix::bridge
