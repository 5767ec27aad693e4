/*
 * Starts and stops a behaviour's routines and passes its named invokes on to the shared scheduler.
 * Each running routine is held both in the behaviour's own list, used to stop it, and in the
 * routine scheduler. Deactivating the object stops the routines only, while destroying it also
 * cancels the invokes.
 */
#include "platform/engine/ScriptBehaviour.hpp"

#include <algorithm>

#include "platform/core/Exception.hpp"
#include "platform/engine/Coroutine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/detail/BehaviourList.hpp"
#include "platform/engine/detail/EngineType.hpp"
#include "platform/engine/detail/InvokeScheduler.hpp"
#include "platform/engine/detail/RoutineScheduler.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(ScriptBehaviour, "Engine.ScriptBehaviour", Behaviour)

core::Ref<Coroutine> ScriptBehaviour::StartCoroutine(core::Ref<core::IEnumerator> routine) {
    if (!routine) throw core::Exception(core::ExceptionKind::NullReference, "the routine to start is null");
    GameObject* object = GetGameObject();
    if (!object || !object->ActiveInHierarchy() || IsBeingDestroyed()) {
        throw core::Exception(core::ExceptionKind::InvalidOperation,
                              "a routine cannot start because the object '" + Name() + "' is inactive");
    }
    core::Ref<Coroutine> coroutine(new Coroutine(*this, std::move(routine)));
    // Listed and scheduled before the first step, so a routine that calls StopAllCoroutines within
    // that step finds itself in the list. The local reference keeps the coroutine alive until it
    // is returned.
    m_routines.push_back(coroutine);
    detail::RoutineScheduler::Instance().Add(coroutine);
    coroutine->Advance();
    return coroutine;
}

void ScriptBehaviour::StopCoroutine(Coroutine* routine) {
    // A routine that belongs to another behaviour is left running.
    if (routine && routine->Owner() == this) routine->Finish();
}

void ScriptBehaviour::StopCoroutine(core::IEnumerator* routine) {
    // Works on a copy, since finishing a routine may take it out of m_routines through
    // ForgetRoutine and upset a loop over that list.
    std::vector<core::Ref<Coroutine>> running = m_routines;
    for (const core::Ref<Coroutine>& coroutine : running) {
        if (coroutine->Routine() == routine) coroutine->Finish();
    }
}

void ScriptBehaviour::StopAllCoroutines() {
    std::vector<core::Ref<Coroutine>> running;
    // After the swap the member list is empty, so a routine started while these finish is added to
    // it and is not stopped by this call.
    running.swap(m_routines);
    for (const core::Ref<Coroutine>& coroutine : running) coroutine->Finish();
}

void ScriptBehaviour::ForgetRoutine(Coroutine* routine) {
    std::erase_if(m_routines, [routine](const core::Ref<Coroutine>& r) { return r.get() == routine; });
}

void ScriptBehaviour::Invoke(std::string_view methodName, float delaySeconds) {
    if (!IsAlive(this)) return;
    // The due time is absolute: at scaled time 12.5 a delay of 2 gives 14.5, and a delay of -1
    // counts as 0 and gives 12.5. The last argument is the repeat interval, 0 for a single call.
    detail::InvokeScheduler::Instance().Add(*this, methodName,
                                            Time::ScaledTimeExact() + std::max(delaySeconds, 0.0f), 0.0);
}

void ScriptBehaviour::InvokeRepeating(std::string_view methodName, float delaySeconds, float repeatSeconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negative
    // intervals.
    if (!(repeatSeconds > 0.0f)) {
        throw core::Exception(core::ExceptionKind::ArgumentOutOfRange,
                              "the repeat interval of InvokeRepeating must be above zero");
    }
    if (!IsAlive(this)) return;
    detail::InvokeScheduler::Instance().Add(
        *this, methodName, Time::ScaledTimeExact() + std::max(delaySeconds, 0.0f), repeatSeconds);
}

void ScriptBehaviour::CancelInvoke() { detail::InvokeScheduler::Instance().Cancel(*this, std::nullopt); }

void ScriptBehaviour::CancelInvoke(std::string_view methodName) {
    detail::InvokeScheduler::Instance().Cancel(*this, methodName);
}

// Without a name the question covers every invoke of this behaviour, as in CancelInvoke.
bool ScriptBehaviour::IsInvoking() const {
    return detail::InvokeScheduler::Instance().Has(*this, std::nullopt);
}

bool ScriptBehaviour::IsInvoking(std::string_view methodName) const {
    return detail::InvokeScheduler::Instance().Has(*this, methodName);
}

bool ScriptBehaviour::ReceiveMessage(std::string_view, const core::Var&) { return false; }

bool ScriptBehaviour::InvokeMethod(std::string_view) { return false; }

void ScriptBehaviour::HandleAttached() { detail::BehaviourList::Instance().Add(*this); }

void ScriptBehaviour::HandleObjectDeactivated() {
    Behaviour::HandleObjectDeactivated();
    StopAllCoroutines();
}

void ScriptBehaviour::HandleDestroying() {
    detail::BehaviourList::Instance().NoteDestroyed();
    Behaviour::HandleDestroying();
    // Routines are stopped here as well as on deactivation, and only here are pending invokes
    // cancelled.
    StopAllCoroutines();
    CancelInvoke();
}

}  // namespace tarvix::engine
