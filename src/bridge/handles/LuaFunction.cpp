// LuaFunction: protected calls of a held script function and the shapes of their results.
#include "bridge/handles/LuaFunction.hpp"

#include "bridge/marshal/TarvixObject.hpp"
#include "bridge/state/Logger.hpp"
#include "bridge/state/LuaStackGuard.hpp"
#include "platform/core/Exception.hpp"

namespace tarvix::bridge {

TARVIX_DEFINE_TYPE(LuaFunction, "Tarvix.LuaFunction", TarvixVar)

LuaFunction::LuaFunction(lua_State* L, int reference) : TarvixVar(L, reference) {}

LuaFunction::LuaFunction(TarvixState* state, int reference) : TarvixVar(state, reference) {}

LuaFunction::LuaFunction(lua_State* L, int reference, TarvixState::UnRefAction release)
    : TarvixVar(L, reference, release) {}

bool LuaFunction::pcall(int nArgs, int errfunc) {
    TarvixState& owner = liveState();
    if (!owner.isMainThread()) {
        Logger::LogError("Can't call lua function in bg thread");
        return false;
    }
    return callOnOwner(owner.L(), nArgs, errfunc);
}

namespace {

// Script calls made from native code nest native frames that the script runtime's own limits do not
// see; past this depth the call fails as a stack overflow before the native stack runs out.
constexpr int kMaxNestedCalls = 48;
thread_local int nestedCalls = 0;

struct NestedCall {
    NestedCall() {
        if (nestedCalls >= kMaxNestedCalls)
            throw core::Exception("LuaException",
                                  "stack overflow: script calls from native code nest too deeply");
        ++nestedCalls;
    }
    ~NestedCall() { --nestedCalls; }
    NestedCall(const NestedCall&) = delete;
    NestedCall& operator=(const NestedCall&) = delete;
};

}  // namespace

bool LuaFunction::callOnOwner(lua_State* L, int nArgs, int errfunc) {
    pushFunction(L);
    lua_insert(L, -nArgs - 1);
    return protectedCall(L, nArgs, errfunc);
}

// The registry slot of a held reference keeps its value, so the value is tested once per handle.
void LuaFunction::requireFunction(lua_State* L) const {
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        throw core::Exception(core::ExceptionKind::InvalidOperation, "Call invalid function.");
    }
    m_heldFunction = true;
}

bool LuaFunction::protectedCall(lua_State* L, int nArgs, int errfunc) {
    const NestedCall depth;
    const int status = lua_pcall(L, nArgs, LUA_MULTRET, errfunc);
    if (status == 0) return true;
    // The handler is not run for these, or failed itself for want of stack.
    if (status == LUA_ERRMEM || status == LUA_ERRERR)
        if (TarvixState* state = TarvixState::get(L))
            state->noteFatalFailure(status == LUA_ERRMEM ? "not enough memory" : "stack overflow");
    lua_pop(L, 1);
    return false;
}

bool LuaFunction::innerCall(int nArgs, int errfunc) {
    lua_State* L = this->L();
    bool done = false;
    try {
        done = callOnOwner(L, nArgs, errfunc);
    } catch (...) {
        lua_remove(L, errfunc);
        throw;
    }
    lua_remove(L, errfunc);
    return done;
}

core::Var LuaFunction::call() { return callWith(nullptr, {}); }

core::Var LuaFunction::call(std::span<const core::Var> args) { return callWith(nullptr, args); }

core::Var LuaFunction::call(const core::Var& self, std::span<const core::Var> args) {
    return callWith(&self, args);
}

// One liveness and owner check for the whole call; the function goes below its arguments as they are
// pushed, and the guard drops the handler (and anything a failure half-way left) at the end. A single
// result, the common case, is read in place.
core::Var LuaFunction::callWith(const core::Var* self, std::span<const core::Var> args) {
    TarvixState& owner = liveState();
    lua_State* L = owner.L();
    LuaStackGuard restore(L);
    const int errfunc = owner.pushErrorHandler(L);
    const bool done = callPushing(L, errfunc, [self, args](lua_State* L) {
        if (self) TarvixObject::pushVar(L, *self);
        for (const core::Var& arg : args) TarvixObject::pushVar(L, arg);
        return static_cast<int>(args.size()) + (self ? 1 : 0);
    });
    if (!done) return {};
    if (lua_gettop(L) == errfunc + 1) return TarvixObject::checkVar(L, -1);
    return owner.topObjects(errfunc);
}

}  // namespace tarvix::bridge
