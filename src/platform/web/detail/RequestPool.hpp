// RequestPool: the libcurl multi handle that runs every sent WebRequest.
#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace tarvix::web {
class WebRequest;
}

namespace tarvix::web::detail {

class RequestPool {
public:
    static RequestPool& Instance();

    // Adds the request's configured easy handle; false when libcurl refuses it.
    bool Add(std::shared_ptr<WebRequest> request, CURL* handle);
    // Removes a running request's handle without finishing it.
    void Remove(WebRequest& request);
    // Runs transfers without blocking and finishes the ended ones in the order they ended.
    void Poll();
    size_t RunningCount() const { return m_running.size(); }

private:
    RequestPool();
    ~RequestPool() = default;

    std::shared_ptr<WebRequest> Take(CURL* handle);

    CURLM* m_multi = nullptr;                            // runs every transfer
    std::vector<std::shared_ptr<WebRequest>> m_running;  // kept alive while running
    int64_t m_lastPolledFrame = -1;                      // engine frame of the last poll
    bool m_polling = false;                              // inside Poll
};

}  // namespace tarvix::web::detail
