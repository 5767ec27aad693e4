// WebRequest: one HTTP GET, form POST or file read on libcurl, polled from the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/web/WebForm.hpp"

struct curl_slist;

namespace tarvix::web {

namespace detail {
class RequestPool;
}

enum class WebRequestState : uint8_t { Created, Running, Succeeded, Failed };

// A request runs on the process-wide connection pool once sent; Poll (or IsDone) advances every
// running request without blocking and finishes those whose transfer ended, in the order they ended.
// An HTTP answer outside 200-299 is a failure, as is a network error, the time-out or an answer
// whose body, once decoded, grows past the request's body limit. Addresses may be http, https or
// file (and the device's archive form of a package entry, read from the streaming folder:
// detail/PackageAddress.hpp); redirects go to http and https only. Main thread only.
class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    using CompletionHandler = std::function<void(WebRequest&)>;

    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> Post(std::string url, const WebForm& form);
    // A POST of `body` as it is (give its Content-Type with SetRequestHeader).
    static std::shared_ptr<WebRequest> PostRaw(std::string url, std::string body);

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Time-out of the whole transfer in seconds; 0 or less means none. Taken when sent.
    void SetTimeout(double seconds) { m_timeoutSeconds = seconds; }
    double Timeout() const { return m_timeoutSeconds; }
    // Most bytes the answer's decoded body may have; a longer answer fails and keeps no body.
    static constexpr size_t kDefaultMaxBodyBytes = size_t{16} << 20;
    void SetMaxBodyBytes(size_t bytes) { m_maxBodyBytes = bytes; }
    size_t MaxBodyBytes() const { return m_maxBodyBytes; }
    // Sends the header with the request, in place of one of the same name that it would send; taken
    // when sent.
    void SetRequestHeader(std::string name, std::string value);
    // Called once when the request finishes (also when it fails to start); the request is done then.
    void OnComplete(CompletionHandler handler) { m_onComplete = std::move(handler); }

    // Starts the transfer; a second call does nothing. A request that cannot start fails at once.
    void Send();
    // Stops a running request; it fails with "Request aborted" (the completion handler runs).
    void Abort();

    // Polls the pool, then answers whether this request has finished.
    bool IsDone();
    WebRequestState State() const { return m_state; }
    bool Succeeded() const { return m_state == WebRequestState::Succeeded; }

    const std::string& Url() const { return m_url; }
    const std::string& Method() const { return m_method; }
    // The HTTP status of the answer; 0 before one arrived and for file reads.
    long ResponseCode() const { return m_responseCode; }
    // Why the request failed; empty unless it did.
    const std::string& Error() const { return m_error; }
    // The answer's body, as text and as bytes.
    const std::string& Text() const { return m_body; }
    std::span<const uint8_t> Bytes() const {
        return {reinterpret_cast<const uint8_t*>(m_body.data()), m_body.size()};
    }

    // Advances every running request of the pool, once per engine frame (every call before the first
    // frame). Re-entrant calls (from a completion handler) return.
    static void Poll();
    // Number of requests sent and not yet finished.
    static size_t RunningCount();
    // Seconds a request waits at most unless set otherwise; 60 at start. Taken when a request is made.
    static double DefaultTimeout();
    static void SetDefaultTimeout(double seconds);

private:
    friend class detail::RequestPool;

    WebRequest(std::string method, std::string url, std::string body);

    void Finish(WebRequestState state, std::string error);
    static size_t WriteBody(char* data, size_t size, size_t count, void* self);
    // Why the transfer failed with libcurl's `code`.
    std::string TransferError(int code) const;

    std::string m_method;                          // "GET" or "POST"
    std::string m_url;                             // the address as given
    std::string m_requestBody;                     // the encoded form of a POST
    std::vector<std::string> m_headers;            // "Name: value" lines of SetRequestHeader
    curl_slist* m_headerList = nullptr;            // m_headers for libcurl while running
    std::string m_body;                            // the answer received so far
    std::string m_error;                           // see Error
    char m_errorBuffer[256] = {};                  // libcurl's detail of a failure
    void* m_handle = nullptr;                      // the easy handle while running
    double m_timeoutSeconds = 0.0;                 // see SetTimeout
    long m_responseCode = 0;                       // see ResponseCode
    size_t m_maxBodyBytes = kDefaultMaxBodyBytes;  // see SetMaxBodyBytes
    bool m_bodyTooLong = false;                    // the answer passed m_maxBodyBytes
    WebRequestState m_state = WebRequestState::Created;
    CompletionHandler m_onComplete;  // see OnComplete
};

}  // namespace tarvix::web
