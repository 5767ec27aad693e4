// LuaCoroutine: the yield routine, `Engine.Yieldk` and the `uCoroutine` chunk.
#include "bridge/threads/LuaCoroutine.hpp"

#include "bridge/handles/LuaFunction.hpp"
#include "bridge/marshal/Marshal.hpp"
#include "bridge/marshal/TarvixObject.hpp"
#include "bridge/marshal/TypeTables.hpp"
#include "bridge/state/TarvixState.hpp"
#include "bridge/state/TarvixSvrComponent.hpp"
#include "bridge/state/detail/EmbeddedChunk.hpp"
#include "platform/core/Enumerable.hpp"
#include "platform/core/Exception.hpp"
#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::bridge {

namespace {

constexpr const char* chunkName = "UCoroutine";

// Waits for `wait` (handed to the engine as the first step's value), then calls the callback once.
class YieldRoutine final : public core::IEnumerator {
public:
    YieldRoutine(core::Ref<core::Object> wait, core::Ref<LuaFunction> callback)
        : m_wait(std::move(wait)), m_callback(std::move(callback)) {}

    // Works in two steps: the first answers true so that the engine reads the wait from Current,
    // the second comes once that wait is over, runs the callback and ends the routine.
    bool MoveNext() override {
        if (!m_waited) {
            m_waited = true;
            return true;
        }
        m_wait = nullptr;
        // Moving the callback out empties the member before the script runs, so a Dispose or
        // another step during the call finds nothing left to call or release.
        if (core::Ref<LuaFunction> callback = std::move(m_callback)) {
            callback->call();
            callback->Dispose();
        }
        return false;
    }
    core::Var Current() const override { return core::Var(m_wait.get()); }
    // A routine dropped before its second step releases the function without calling it.
    void Dispose() override {
        if (m_callback) m_callback->Dispose();
    }

private:
    core::Ref<core::Object> m_wait;     // what the first step waits for; null: one frame
    core::Ref<LuaFunction> m_callback;  // called after the wait; null once called
    bool m_waited = false;              // the wait has been handed to the engine
};

// lua_pushthread answers 1 for the state's main thread, but pushes the thread in either case,
// hence the pop.
bool isMainThread(lua_State* L) {
    const bool main = lua_pushthread(L) == 1;
    lua_pop(L, 1);
    return main;
}

}  // namespace

// Static, so one component serves all callers and each reg replaces it; being weak, it does not
// keep the component alive.
core::WeakRef<engine::ScriptBehaviour> LuaCoroutine::mb;

void LuaCoroutine::reg(lua_State* L, engine::ScriptBehaviour* component) {
    mb = core::WeakRef<engine::ScriptBehaviour>(component);
    TypeTables::reg(L, "Yieldk", &Yieldk, "Engine");
    detail::runEmbeddedChunk(L, chunkName, 0);
}

void LuaCoroutine::open(lua_State* L) {
    TarvixState* state = TarvixState::get(L);
    if (!state)
        throw core::Exception(core::ExceptionKind::InvalidOperation, "no TarvixState owns this lua state");
    reg(L, state->proxyComponent());
}

int LuaCoroutine::Yieldk(lua_State* L) {
    return TarvixObject::guard(L, [L] {
        // Tested before the arguments are read, so a call from the main thread gets this error
        // whatever it passes.
        if (isMainThread(L)) return TarvixObject::error(L, "should put Yield call into lua coroutine.");
        core::Ref<core::Object> wait(TarvixObject::checkObj(L, 1));
        core::Ref<LuaFunction> callback = Marshal<core::Ref<LuaFunction>>::check(L, 2);
        // The strong reference holds the component until the routine is started; it is null once
        // the component is gone.
        core::Ref<engine::ScriptBehaviour> component = mb.Lock();
        if (!component)
            throw core::Exception(core::ExceptionKind::InvalidOperation,
                                  "no component runs the yields any more");
        component->StartCoroutine(core::MakeRef<YieldRoutine>(std::move(wait), std::move(callback)));
        return TarvixObject::ok(L);
    });
}

}  // namespace tarvix::bridge
