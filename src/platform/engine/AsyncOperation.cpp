/*
 * Carries progress from the work that reports it to whoever polls or waits; Complete is final, and
 * nothing here resets it.
 */
#include "platform/engine/AsyncOperation.hpp"

#include <algorithm>

#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(AsyncOperation, "Engine.AsyncOperation", core::Object)

void AsyncOperation::SetProgress(float progress) {
    // Late reports must not pull a finished operation back below 1.
    if (m_done) return;
    m_progress = std::clamp(progress, 0.0f, 1.0f);
}

void AsyncOperation::Complete() {
    m_progress = 1.0f;
    m_done = true;
}

}  // namespace tarvix::engine
