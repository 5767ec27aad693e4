// TarvixVar: base of every handle to a script value: the owning state and one registry reference.
#pragma once

#include <atomic>
#include <lua.hpp>

#include "bridge/state/TarvixState.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::bridge {

// The registry reference keeps the script value alive until the handle is disposed or destroyed.
// Releasing never touches the VM: it is queued on the state (TarvixState::gcRef) and done by the
// owner thread's next tick, so a handle may be disposed or destroyed on any thread. A handle never
// keeps its state alive; once the state is gone its release is dropped with the VM. Using a
// disposed handle fails with "TarvixVar had been disposed".
class TarvixVar : public core::Object {
    TARVIX_OBJECT(TarvixVar)

public:
    // Holds nothing.
    TarvixVar() = default;
    TarvixVar(TarvixState* state, int reference);
    // The state is the one owning `L` (TarvixState::get).
    TarvixVar(lua_State* L, int reference);
    ~TarvixVar() override;
    TarvixVar(const TarvixVar&) = delete;
    TarvixVar& operator=(const TarvixVar&) = delete;

    // The owning state's native handle, with its owner-thread and liveness checks.
    lua_State* L() const;
    int Ref() const { return m_valueref.load(std::memory_order_acquire); }
    bool IsDisposed() const { return Ref() == 0; }
    // The owning state while it lives, else null.
    TarvixState* state() const;
    // The owning state, checked once: throws when the handle holds nothing or the state is gone.
    TarvixState& liveState() const {
        if (!IsDisposed() && !m_stateLink.Expired()) [[likely]]
            return *m_state;
        failUnusable();
    }

    // Pushes the referenced value onto `L`.
    void push(lua_State* L) const;

    // Queues the release of the reference once; later calls do nothing.
    void Dispose();
    // The release operation the queue runs: drops registry reference `r`.
    static void unref(lua_State* L, int r);

    // Script equality (metamethods honoured) of the two referenced values; owner thread.
    static bool Equals(const TarvixVar& x, const TarvixVar& y);
    bool Equals(const core::Object* other) const override;
    friend bool operator==(const TarvixVar& x, const TarvixVar& y) { return Equals(x, y); }

protected:
    // Subclasses whose release does more (LuaDelegate) pass their own operation.
    TarvixVar(lua_State* L, int reference, TarvixState::UnRefAction release);
    // Throws when the handle holds nothing.
    void requireValue() const;

private:
    // The failure of liveState(): disposed, or the state is gone.
    [[noreturn]] void failUnusable() const;

    TarvixState* m_state = nullptr;               // owning state; valid while m_stateLink lives
    core::WeakRef<TarvixState> m_stateLink;       // tells whether m_state is still alive
    std::atomic<int> m_valueref{0};               // registry reference; 0 when holding nothing
    TarvixState::UnRefAction m_release = &unref;  // queued by Dispose
};

}  // namespace tarvix::bridge
