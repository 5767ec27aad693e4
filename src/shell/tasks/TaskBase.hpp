// TaskBase: a unit of boot work, started on a pool worker and finished on the main thread.
#pragma once

#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::shell {

class TaskBase : public core::Object {
    TARVIX_OBJECT(TaskBase)

public:
    // The work, on a worker thread; must not touch script states or scene objects it does not own.
    virtual void OnStart() = 0;
    // The completion, on the main thread.
    virtual void OnFinish() = 0;
};

}  // namespace tarvix::shell
