/*
 * Resumes waiting coroutines in two phases, one for frame, time and routine waits and one for
 * end-of-frame waits. Both walk m_routines by index and call Advance on those whose wait is over.
 * Finished routines stay listed but skipped until DropFinished runs after the walk, since erasing
 * during it would shift entries past the index.
 */
#include "platform/engine/detail/RoutineScheduler.hpp"

#include "platform/engine/Coroutine.hpp"
#include "platform/engine/Time.hpp"

namespace tarvix::engine::detail {

RoutineScheduler& RoutineScheduler::Instance() {
    static auto* scheduler = new RoutineScheduler();  // immortal: holds engine objects past static teardown
    return *scheduler;
}

void RoutineScheduler::Add(core::Ref<Coroutine> routine) { m_routines.push_back(std::move(routine)); }

void RoutineScheduler::RunFramePhase(int64_t frame) {
    double scaledNow = Time::ScaledTimeExact();
    double realNow = Time::RealtimeExact();
    // By index: routines started meanwhile are appended and wait at least until the next frame.
    for (size_t i = 0; i < m_routines.size(); ++i) {
        Coroutine* routine = m_routines[i].get();
        if (!routine->IsFinished() && routine->IsFrameWaitOver(frame, scaledNow, realNow)) {
            // Holds the routine should Advance lead to Clear, which drops the list's reference.
            core::Ref<Coroutine> keepAlive(routine);
            routine->Advance();
        }
    }
    // Routines whose awaited routine ended in this phase after their turn resume in it too.
    for (bool resumed = true; resumed;) {
        // Passes repeat until one resumes nobody. With A awaiting B and B awaiting C in start
        // order, C's end resumes B in the first pass and, if B ends, A in the second.
        resumed = false;
        for (size_t i = 0; i < m_routines.size(); ++i) {
            Coroutine* routine = m_routines[i].get();
            if (!routine->IsFinished() && routine->AwaitedRoutineEnded()) {
                core::Ref<Coroutine> keepAlive(routine);
                routine->Advance();
                resumed = true;
            }
        }
    }
    DropFinished();
}

void RoutineScheduler::RunEndOfFramePhase() {
    // Raised first, so a wait begun during phase 5 is stamped 5 and lasts until phase 6.
    uint64_t serial = ++m_endOfFrameSerial;
    for (size_t i = 0; i < m_routines.size(); ++i) {
        Coroutine* routine = m_routines[i].get();
        if (!routine->IsFinished() && routine->IsEndOfFrameWaitOver(serial)) {
            core::Ref<Coroutine> keepAlive(routine);
            routine->Advance();
        }
    }
    DropFinished();
}

void RoutineScheduler::DropFinished() {
    if (!m_hasFinished) return;
    m_hasFinished = false;
    std::erase_if(m_routines, [](const core::Ref<Coroutine>& routine) { return routine->IsFinished(); });
}

void RoutineScheduler::Clear() {
    std::vector<core::Ref<Coroutine>> routines;
    // Finish runs on a detached list, so a routine added meanwhile cannot disturb the loop.
    routines.swap(m_routines);
    for (const core::Ref<Coroutine>& routine : routines) routine->Finish();
    m_hasFinished = false;
}

}  // namespace tarvix::engine::detail
