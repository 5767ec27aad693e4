// RequestRoutine: sending, polling and aborting.

#include "shell/entry/RequestRoutine.hpp"

namespace tarvix::shell {

// Steps one web request from frame to frame: construction sends nothing, the first MoveNext does,
// and Dispose aborts a request still pending.
RequestRoutine::RequestRoutine(std::shared_ptr<web::WebRequest> request,
                               std::function<void(web::WebRequest&)> onDone, int extraFrames)
    : m_request(std::move(request)), m_onDone(std::move(onDone)), m_extraFrames(extraFrames) {}

bool RequestRoutine::MoveNext() {
    if (!m_request) return false;
    if (!m_sent) {
        m_sent = true;
        m_request->OnComplete(std::move(m_onDone));
        m_request->Send();
    }
    if (!m_request->IsDone()) return true;
    // With two extra frames, the steps after completion return true, true, then false.
    return m_extraFrames-- > 0;
}

void RequestRoutine::Dispose() {
    if (m_request && !m_request->IsDone()) {
        // Cleared before the abort, so that ending the request this way cannot reach the callback.
        m_request->OnComplete(nullptr);
        m_request->Abort();
    }
    m_request.reset();
}

}  // namespace tarvix::shell
