// StepRoutine: stepping the coroutine body.
#include "shell/boot/StepRoutine.hpp"

namespace tarvix::shell {

TARVIX_DEFINE_TYPE(StepRoutine, "Tarvix.StepRoutine", core::IEnumerator)

bool Steps::Resume() {
    // Resuming a finished or moved-from body would be undefined, so both answer false.
    if (!m_handle || m_handle.done()) return false;
    m_handle.resume();
    if (std::exception_ptr failure = m_handle.promise().failure) {
        // Cleared first, so a later call reports the end instead of throwing again.
        m_handle.promise().failure = nullptr;
        std::rethrow_exception(failure);
    }
    return !m_handle.done();
}

}  // namespace tarvix::shell
