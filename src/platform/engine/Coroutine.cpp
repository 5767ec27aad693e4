/*
 * Steps an enumerator and turns each value it yields into a wait state. Advance moves the
 * enumerator and calls BeginWait, and the two wait tests tell whether the recorded wait has ended.
 * Advance does not test the wait itself, so its caller has to. Finish clears the wait, detaches
 * the routine from its behaviour and marks the routines waiting for it as ready.
 */
#include "platform/engine/Coroutine.hpp"

#include "platform/core/Var.hpp"
#include "platform/engine/AsyncOperation.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/WaitForEndOfFrame.hpp"
#include "platform/engine/WaitForSeconds.hpp"
#include "platform/engine/WaitForSecondsRealtime.hpp"
#include "platform/engine/detail/CallbackGuard.hpp"
#include "platform/engine/detail/EngineType.hpp"
#include "platform/engine/detail/RoutineScheduler.hpp"
#include "platform/engine/detail/SecondsWait.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(Coroutine, "Engine.Coroutine", core::Object)

Coroutine::Coroutine(ScriptBehaviour& owner, core::Ref<core::IEnumerator> routine)
    : m_owner(&owner), m_routine(std::move(routine)) {}

Coroutine::~Coroutine() = default;

void Coroutine::Advance() {
    if (m_finished || m_advancing) return;
    // The step may drop the last outside reference, for instance when Finish makes the owner
    // forget the routine; members are still read after the loop.
    core::Ref<Coroutine> keepAlive(this);
    m_advancing = true;
    m_wait = Wait::None;
    for (;;) {
        bool moved = false;
        // If MoveNext throws and the guard returns, moved is still false and the routine ends as
        // if the enumerator had run out.
        detail::GuardedCall(m_owner, "routine", [&] { moved = m_routine->MoveNext(); });
        if (m_finished) break;  // stopped from inside its own step
        if (!moved) {
            Finish();
            break;
        }
        // A false result means the yielded routine had already ended, so the next step follows
        // within this same call.
        if (BeginWait()) break;
    }
    m_advancing = false;
    // Finish leaves the release to this line while m_advancing is set, so the enumerator is
    // disposed only after MoveNext has returned.
    if (m_finished) ReleaseRoutine();
}

void Coroutine::ReleaseRoutine() {
    if (m_released) return;
    m_released = true;
    detail::GuardedCall(nullptr, "routine Dispose", [this] { m_routine->Dispose(); });
}

bool Coroutine::BeginWait() {
    m_waitFrame = Time::FrameCount();
    core::Var value = m_routine->Current();
    core::Object* current = value.AsObject();
    if (!current) {
        m_wait = Wait::NextFrame;
    } else if (auto* seconds = dynamic_cast<WaitForSeconds*>(current)) {
        m_wait = Wait::ScaledTime;
        // With scaled time at 12.0 and a wait of 1.5 seconds, the wait is due at 13.5.
        m_waitUntil = Time::ScaledTimeExact() + seconds->Seconds();
    } else if (auto* realtime = dynamic_cast<WaitForSecondsRealtime*>(current)) {
        m_wait = Wait::RealTime;
        m_waitUntil = Time::RealtimeExact() + realtime->Seconds();
    } else if (dynamic_cast<WaitForEndOfFrame*>(current)) {
        m_wait = Wait::EndOfFrame;
        // A wait begun at serial 7 is not over in phase 7, only from phase 8 on.
        m_waitSerial = detail::RoutineScheduler::Instance().EndOfFrameSerial();
    } else if (auto* operation = dynamic_cast<AsyncOperation*>(current)) {
        m_wait = Wait::Operation;
        m_awaitedOperation = operation;
    } else {
        core::Ref<Coroutine> awaited(dynamic_cast<Coroutine*>(current));
        if (auto* nested = dynamic_cast<core::IEnumerator*>(current); nested && m_owner) {
            detail::GuardedCall(m_owner, "StartCoroutine", [&] {
                awaited = m_owner->StartCoroutine(core::Ref<core::IEnumerator>(nested));
            });
        }
        // Also reached when StartCoroutine failed or gave nothing; the routine then goes on after
        // one frame instead of hanging.
        if (!awaited) {
            m_wait = Wait::NextFrame;
        } else if (awaited->IsFinished()) {
            return false;
        } else {
            m_wait = Wait::Routine;
            m_awaitedRoutine = awaited;
            // From here the two routines hold references to each other, until the awaited one's
            // Finish clears both sides.
            awaited->m_waiters.emplace_back(this);
        }
    }
    return true;
}

bool Coroutine::IsFrameWaitOver(int64_t frame, double scaledNow, double realNow) const {
    // Tested before the frame check, so a waiter can resume in the same frame in which the awaited
    // routine ended.
    if (m_wait == Wait::RoutineDone) return true;
    // A wait begun in frame 10 ends in frame 11 at the earliest, even one of zero seconds.
    if (m_waitFrame >= frame) return false;
    switch (m_wait) {
        case Wait::NextFrame:
            return true;
        case Wait::ScaledTime:
            return detail::IsDue(scaledNow, m_waitUntil);
        case Wait::RealTime:
            return detail::IsDue(realNow, m_waitUntil);
        case Wait::Operation:
            return m_awaitedOperation->IsDone();
        default:
            return false;
    }
}

bool Coroutine::IsEndOfFrameWaitOver(uint64_t serial) const {
    return m_wait == Wait::EndOfFrame && m_waitSerial < serial;
}

void Coroutine::Finish() {
    if (m_finished) return;
    core::Ref<Coroutine> keepAlive(this);
    m_finished = true;
    detail::RoutineScheduler::Instance().NoteFinished();
    m_wait = Wait::None;
    m_awaitedRoutine = nullptr;
    m_awaitedOperation = nullptr;
    if (ScriptBehaviour* owner = m_owner) {
        m_owner = nullptr;
        owner->ForgetRoutine(this);
    }
    if (!m_advancing) ReleaseRoutine();
    std::vector<core::Ref<Coroutine>> waiters;
    waiters.swap(m_waiters);
    for (const core::Ref<Coroutine>& waiter : waiters) {
        // A waiter that was stopped meanwhile is still in the list but no longer waits for this
        // routine, so it must not be marked.
        if (waiter->m_wait != Wait::Routine || waiter->m_awaitedRoutine.get() != this) continue;
        waiter->m_awaitedRoutine = nullptr;
        waiter->m_wait = Wait::RoutineDone;
    }
}

}  // namespace tarvix::engine
