// AsyncOperation: the progress of work spread over frames, waitable by routines.
#pragma once

#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::engine {

// A routine that yields an operation resumes in the first routine phase after it is done.
class AsyncOperation : public core::Object {
    TARVIX_OBJECT(AsyncOperation)

public:
    AsyncOperation() = default;

    bool IsDone() const { return m_done; }
    // From 0 to 1; 1 exactly when done.
    float Progress() const { return m_progress; }

    // Called by the work that the operation reports on.
    void SetProgress(float progress);
    void Complete();

private:
    float m_progress = 0.0f;  // fraction done
    bool m_done = false;      // set by Complete
};

}  // namespace tarvix::engine
