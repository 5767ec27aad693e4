// Coroutine: a frame-stepped routine started on a behaviour.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Enumerable.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::engine {

class AsyncOperation;
class ScriptBehaviour;
namespace detail {
class RoutineScheduler;
}

// Drives an enumerator: each step moves it once and reads its Current value as the wait before the
// next step:
//   nothing or a non-object value  one frame (the next routine phase);
//   WaitForSeconds                 scaled seconds; WaitForSecondsRealtime: real seconds;
//   WaitForEndOfFrame              the end-of-frame phase of this frame;
//   Coroutine                      until that routine ends (resumed right when it does);
//   an enumerator object           started as a routine on the same behaviour and waited for;
//   AsyncOperation                 until it is done.
// The routine ends when the enumerator does, when it is stopped, or when its behaviour's object is
// deactivated or destroyed. Main thread only.
class Coroutine final : public core::Object {
    TARVIX_OBJECT(Coroutine)

public:
    ~Coroutine() override;

    bool IsFinished() const { return m_finished; }
    ScriptBehaviour* Owner() const { return m_owner; }
    core::IEnumerator* Routine() const { return m_routine.get(); }

private:
    friend class ScriptBehaviour;
    friend class detail::RoutineScheduler;

    // RoutineDone: the awaited routine has ended; resumed in the next routine phase that reaches it.
    enum class Wait : uint8_t {
        NextFrame,
        ScaledTime,
        RealTime,
        EndOfFrame,
        Routine,
        RoutineDone,
        Operation,
        None
    };

    Coroutine(ScriptBehaviour& owner, core::Ref<core::IEnumerator> routine);

    // Moves the enumerator until it names a wait that is not yet over, or ends.
    void Advance();
    // Reads the enumerator's current value into the wait state; false when it needs no wait.
    bool BeginWait();
    // Waits resumed in the routine phase of `frame`, with the phase's scaled and real time.
    bool IsFrameWaitOver(int64_t frame, double scaledNow, double realNow) const;
    bool AwaitedRoutineEnded() const { return m_wait == Wait::RoutineDone; }
    // Waits resumed in the end-of-frame phase stamped `serial`.
    bool IsEndOfFrameWaitOver(uint64_t serial) const;
    // Ends the routine; the routines waiting for it resume in a routine phase, never inside this call.
    void Finish();
    // Disposes the enumerator once, never from inside its own step.
    void ReleaseRoutine();

    ScriptBehaviour* m_owner;                      // behaviour that runs it; null once finished
    core::Ref<core::IEnumerator> m_routine;        // the stepped enumerator
    Wait m_wait = Wait::None;                      // what the routine waits for
    int64_t m_waitFrame = 0;                       // frame in which the wait began
    uint64_t m_waitSerial = 0;                     // end-of-frame phases begun when the wait began
    double m_waitUntil = 0.0;                      // seconds on the waited clock
    core::Ref<Coroutine> m_awaitedRoutine;         // for Wait::Routine
    core::Ref<AsyncOperation> m_awaitedOperation;  // for Wait::Operation
    std::vector<core::Ref<Coroutine>> m_waiters;   // routines resumed when this one ends
    bool m_finished = false;                       // ended or stopped
    bool m_advancing = false;                      // inside Advance (guards re-entrant resumes)
    bool m_released = false;                       // the enumerator was disposed
};

}  // namespace tarvix::engine
