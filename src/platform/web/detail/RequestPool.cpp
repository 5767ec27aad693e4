// RequestPool: runs the transfers of every sent WebRequest on one multi handle.

#include "platform/web/detail/RequestPool.hpp"

#include <algorithm>
#include <string>

#include "platform/engine/Time.hpp"
#include "platform/web/CurlSetup.hpp"
#include "platform/web/WebRequest.hpp"

namespace tarvix::web::detail {
namespace {

bool IsFileScheme(CURL* handle) {
    char* scheme = nullptr;
    curl_easy_getinfo(handle, CURLINFO_SCHEME, &scheme);
    return scheme != nullptr && std::string_view(scheme) == "FILE";
}

}  // namespace

RequestPool& RequestPool::Instance() {
    // Kept for the life of the process: requests held by other statics may outlive a local static.
    static RequestPool* pool = new RequestPool();
    return *pool;
}

RequestPool::RequestPool() {
    EnsureCurlGlobal();
    m_multi = curl_multi_init();
    // Requests beyond this many open connections to one host wait for a free one and reuse it.
    curl_multi_setopt(m_multi, CURLMOPT_MAX_HOST_CONNECTIONS, 16L);
}

bool RequestPool::Add(std::shared_ptr<WebRequest> request, CURL* handle) {
    if (curl_multi_add_handle(m_multi, handle) != CURLM_OK) return false;
    m_running.push_back(std::move(request));
    return true;
}

void RequestPool::Remove(WebRequest& request) {
    auto handle = static_cast<CURL*>(request.m_handle);
    curl_multi_remove_handle(m_multi, handle);
    Take(handle);
}

std::shared_ptr<WebRequest> RequestPool::Take(CURL* handle) {
    auto found = std::find_if(m_running.begin(), m_running.end(),
                              [handle](const auto& request) { return request->m_handle == handle; });
    if (found == m_running.end()) return nullptr;
    std::shared_ptr<WebRequest> request = std::move(*found);
    m_running.erase(found);
    return request;
}

void RequestPool::Poll() {
    if (m_polling || m_running.empty()) return;
    // Every routine of a frame polls; the transfers need to move only once a frame.
    int64_t frame = engine::Time::FrameCount();
    if (frame > 0 && frame == m_lastPolledFrame) return;
    m_lastPolledFrame = frame;
    m_polling = true;
    int stillRunning = 0;
    curl_multi_perform(m_multi, &stillRunning);
    struct Ended {
        std::shared_ptr<WebRequest> request;
        CURLcode result;
    };
    std::vector<Ended> ended;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* handle = message->easy_handle;
        CURLcode result = message->data.result;
        curl_multi_remove_handle(m_multi, handle);
        if (auto request = Take(handle)) ended.push_back({std::move(request), result});
    }
    m_polling = false;
    for (Ended& end : ended) {
        WebRequest& request = *end.request;
        // An earlier completion handler may have aborted this one; it is finished already.
        if (request.m_state != WebRequestState::Running) continue;
        auto handle = static_cast<CURL*>(request.m_handle);
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &request.m_responseCode);
        if (end.result != CURLE_OK) {
            request.Finish(WebRequestState::Failed, request.TransferError(end.result));
        } else if (IsFileScheme(handle) || (request.m_responseCode >= 200 && request.m_responseCode < 300)) {
            request.Finish(WebRequestState::Succeeded, {});
        } else {
            request.Finish(WebRequestState::Failed, "HTTP error " + std::to_string(request.m_responseCode));
        }
    }
}

}  // namespace tarvix::web::detail
