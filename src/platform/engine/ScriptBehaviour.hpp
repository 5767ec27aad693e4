// ScriptBehaviour: base of components driven by the frame loop, with routines and named invokes.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Enumerable.hpp"
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/Coroutine.hpp"

namespace tarvix::engine {

namespace detail {
class BehaviourList;
}

// Frame callbacks run only while the behaviour is enabled on an active object: Start once before its
// first Update, then Update and LateUpdate every frame. Application events reach every behaviour that
// is not destroyed. Main thread only.
class ScriptBehaviour : public Behaviour {
    TARVIX_OBJECT(ScriptBehaviour)

public:
    // Runs the routine's first step at once, then steps it in later frames (see FrameLoop). Fails with
    // an invalid operation when the object is inactive or destroyed.
    core::Ref<Coroutine> StartCoroutine(core::Ref<core::IEnumerator> routine);
    void StopCoroutine(Coroutine* routine);
    // Stops every routine of this behaviour that runs this enumerator.
    void StopCoroutine(core::IEnumerator* routine);
    void StopAllCoroutines();

    // Calls InvokeMethod(name) once after `delaySeconds` of scaled time, in the routine phase of the
    // frame in which it falls due. Invokes run while the behaviour lives, also when it is disabled or
    // its object inactive; destroying it cancels them.
    void Invoke(std::string_view methodName, float delaySeconds);
    // The same, then again every `repeatSeconds` (more than zero; else argument out of range) until
    // cancelled: at most once a frame, each next due time the previous one plus the interval; after a
    // long frame the missed calls are dropped and the next falls on the first interval step after now.
    void InvokeRepeating(std::string_view methodName, float delaySeconds, float repeatSeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view methodName);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view methodName) const;

    bool HasStarted() const { return m_started; }

    // Frame and application callbacks, called by the engine.
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}

    // Runs the method that Invoke and InvokeRepeating name; false when this behaviour has none by
    // that name (the invoke is then dropped with an error).
    virtual bool InvokeMethod(std::string_view methodName);
    // Takes a message sent with GameObject::SendMessage; false when this behaviour has no receiver of
    // that name. Script-driven behaviours answer from their script's functions.
    virtual bool ReceiveMessage(std::string_view method, const core::Var& argument);

protected:
    ScriptBehaviour() = default;

    void HandleAttached() override;
    void HandleObjectDeactivated() override;
    void HandleDestroying() override;

private:
    friend class detail::BehaviourList;
    friend class Coroutine;

    void ForgetRoutine(Coroutine* routine);

    bool m_started = false;                        // Start has run
    std::vector<core::Ref<Coroutine>> m_routines;  // running routines, in start order
};

}  // namespace tarvix::engine
