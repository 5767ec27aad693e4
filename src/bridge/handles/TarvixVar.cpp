// TarvixVar: registry reference held for the framework, released through the state's queue.
#include "bridge/handles/TarvixVar.hpp"

#include "bridge/state/LuaDLL.hpp"
#include "bridge/state/LuaStackGuard.hpp"
#include "platform/core/Exception.hpp"

namespace tarvix::bridge {

TARVIX_DEFINE_TYPE(TarvixVar, "Tarvix.TarvixVar", core::Object)

TarvixVar::TarvixVar(TarvixState* state, int reference)
    : m_state(state), m_stateLink(state), m_valueref(reference) {}

TarvixVar::TarvixVar(lua_State* L, int reference) : TarvixVar(TarvixState::get(L), reference) {}

TarvixVar::TarvixVar(lua_State* L, int reference, TarvixState::UnRefAction release)
    : TarvixVar(L, reference) {
    // The delegated constructor has left the default unref here; Dispose queues whatever this
    // field holds.
    m_release = release;
}

// Does nothing more after an explicit Dispose. The queue receives just a function pointer and a
// number, so the release can run after the handle is gone.
TarvixVar::~TarvixVar() { Dispose(); }

TarvixState* TarvixVar::state() const { return m_stateLink.Expired() ? nullptr : m_state; }

void TarvixVar::requireValue() const {
    if (IsDisposed())
        throw core::Exception(core::ExceptionKind::InvalidOperation, "TarvixVar had been disposed");
}

void TarvixVar::failUnusable() const {
    // Checked first, so a disposed handle reports its disposal even when its state is gone too.
    requireValue();
    throw core::Exception(core::ExceptionKind::InvalidOperation,
                          "TarvixState had been destroyed, can't used yet");
}

lua_State* TarvixVar::L() const { return liveState().L(); }

void TarvixVar::push(lua_State* L) const {
    requireValue();
    // The number has meaning only in the registry of the handle's own state, so L must belong to
    // that state.
    lua_rawgeti(L, LUA_REGISTRYINDEX, Ref());
}

void TarvixVar::Dispose() {
    // The exchange lets one caller win: if two threads dispose reference 7, one gets 7 and queues
    // it, the other gets 0 and returns.
    const int reference = m_valueref.exchange(0, std::memory_order_acq_rel);
    if (reference == 0) return;
    // Lock keeps the state alive while the release is being queued.
    if (core::Ref<TarvixState> owner = m_stateLink.Lock()) owner->gcRef(m_release, reference);
}

void TarvixVar::unref(lua_State* L, int r) { luaL_unref(L, LUA_REGISTRYINDEX, r); }

namespace {

// Protected step of Equals: "__eq" may run script code, whose failure must not escape unprotected.
int equalPair(lua_State* L) {
    lua_pushboolean(L, lua_equal(L, 1, 2));
    return 1;
}

}  // namespace

bool TarvixVar::Equals(const TarvixVar& x, const TarvixVar& y) {
    lua_State* L = x.L();
    y.requireValue();
    // References from different states index different registries and can't be compared. A y whose
    // state is gone yields null here and so is unequal as well.
    if (x.state() != y.state()) return false;
    LuaStackGuard restore(L);
    lua_pushcfunction(L, equalPair);
    x.push(L);
    y.push(L);
    if (lua_pcall(L, 2, 1, 0) != 0)
        throw core::Exception(core::ExceptionKind::InvalidOperation, LuaDLL::lua_totext(L, -1));
    return lua_toboolean(L, -1) != 0;
}

bool TarvixVar::Equals(const core::Object* other) const {
    // Null or an object of another kind casts to null and compares unequal; a disposed handle
    // still throws.
    const auto* handle = dynamic_cast<const TarvixVar*>(other);
    return handle && Equals(*this, *handle);
}

}  // namespace tarvix::bridge
