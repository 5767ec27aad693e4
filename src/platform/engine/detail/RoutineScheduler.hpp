// RoutineScheduler: the running routines, resumed in the routine and end-of-frame phases.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Object.hpp"

namespace tarvix::engine {
class Coroutine;
}

namespace tarvix::engine::detail {

class RoutineScheduler {
public:
    static RoutineScheduler& Instance();

    void Add(core::Ref<Coroutine> routine);
    // Resumes routines whose frame, time or operation wait is over; waits begun in `frame` last at
    // least until the next frame.
    void RunFramePhase(int64_t frame);
    // Resumes routines that waited for the end of a frame since before this phase began.
    void RunEndOfFramePhase();
    // Count of end-of-frame phases begun, stamped on end-of-frame waits.
    uint64_t EndOfFrameSerial() const { return m_endOfFrameSerial; }
    // Stops and drops every routine.
    void Clear();
    // A routine finished: the next phase drops finished routines.
    void NoteFinished() { m_hasFinished = true; }

private:
    void DropFinished();

    std::vector<core::Ref<Coroutine>> m_routines;  // in start order; finished ones dropped per phase
    uint64_t m_endOfFrameSerial = 0;               // incremented as each end-of-frame phase begins
    bool m_hasFinished = false;                    // some routine finished since the last drop
};

}  // namespace tarvix::engine::detail
