// WebRequest: building, sending and finishing one request.

#include "platform/web/WebRequest.hpp"

#include <curl/curl.h>

#include <cmath>

#include "platform/web/CurlSetup.hpp"
#include "platform/web/detail/PackageAddress.hpp"
#include "platform/web/detail/RequestPool.hpp"

namespace tarvix::web {
namespace {

double g_defaultTimeoutSeconds = 60.0;  // main thread only

long ToMilliseconds(double seconds) {
    // Written as a negated comparison so that NaN also ends up as no limit.
    if (!(seconds > 0.0)) return 0;
    // Zero would mean no limit to libcurl, so a tiny positive time is raised to 1 ms: 0.0002 s
    // gives 1, and 1.5 s gives 1500.
    return std::max(1L, std::lround(seconds * 1000.0));
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    // The constructor is private, which rules out make_shared. Shared ownership is required,
    // because Send and Abort call shared_from_this.
    return std::shared_ptr<WebRequest>(new WebRequest("GET", std::move(url), {}));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const WebForm& form) {
    return std::shared_ptr<WebRequest>(new WebRequest("POST", std::move(url), form.Encode()));
}

std::shared_ptr<WebRequest> WebRequest::PostRaw(std::string url, std::string body) {
    return std::shared_ptr<WebRequest>(new WebRequest("POST", std::move(url), std::move(body)));
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
    m_headers.push_back(std::move(name) + ": " + std::move(value));
}

WebRequest::WebRequest(std::string method, std::string url, std::string body)
    : m_method(std::move(method)),
      m_url(std::move(url)),
      m_requestBody(std::move(body)),
      m_timeoutSeconds(g_defaultTimeoutSeconds) {}

// The handle goes first because it still refers to the header list; freeing a null list does
// nothing.
WebRequest::~WebRequest() {
    if (m_handle != nullptr) curl_easy_cleanup(static_cast<CURL*>(m_handle));
    curl_slist_free_all(m_headerList);
}

// The state leaves Created before anything can fail, so a repeated Send returns at once, even from
// the completion handler. On a failure to start, that handler runs inside this call.
void WebRequest::Send() {
    if (m_state != WebRequestState::Created) return;
    m_state = WebRequestState::Running;
    EnsureCurlGlobal();
    CURL* handle = curl_easy_init();
    if (handle == nullptr) {
        Finish(WebRequestState::Failed, "Cannot create a request");
        return;
    }
    m_handle = handle;
    ConfigureEasyHandle(handle, {.timeoutMs = ToMilliseconds(m_timeoutSeconds)});
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, m_errorBuffer);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &WebRequest::WriteBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
    if (m_method == "POST") {
        // The explicit length lets a raw body contain zero bytes. libcurl keeps only the pointer,
        // so m_requestBody must stay unchanged while the transfer runs.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_requestBody.size()));
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, m_requestBody.c_str());
    }
    for (const std::string& header : m_headers)
        m_headerList = curl_slist_append(m_headerList, header.c_str());
    if (m_headerList != nullptr) curl_easy_setopt(handle, CURLOPT_HTTPHEADER, m_headerList);
    // libcurl copies the address, so the temporary string may end with this statement.
    if (curl_easy_setopt(handle, CURLOPT_URL, detail::PackageAddress(m_url).c_str()) != CURLE_OK) {
        Finish(WebRequestState::Failed, "Malformed address");
        return;
    }
    if (!detail::RequestPool::Instance().Add(shared_from_this(), handle)) {
        Finish(WebRequestState::Failed, "Cannot start the request");
    }
}

void WebRequest::Abort() {
    if (m_state != WebRequestState::Running) return;
    // Keeps the request alive until Finish returns, even if the handler lets go of the last other
    // reference.
    std::shared_ptr<WebRequest> keep = shared_from_this();
    detail::RequestPool::Instance().Remove(*this);
    Finish(WebRequestState::Failed, "Request aborted");
}

bool WebRequest::IsDone() {
    // Polling advances the whole pool, so handlers of other requests may run before this call
    // answers.
    if (m_state == WebRequestState::Running) Poll();
    return m_state == WebRequestState::Succeeded || m_state == WebRequestState::Failed;
}

// State and error are stored first, so the handler sees the final outcome.
void WebRequest::Finish(WebRequestState state, std::string error) {
    m_state = state;
    m_error = std::move(error);
    if (m_onComplete) {
        // Moved to a local so that it runs once, may install another handler while running, and
        // frees its captures afterwards, including a shared pointer to this request.
        CompletionHandler handler = std::move(m_onComplete);
        m_onComplete = nullptr;
        handler(*this);
    }
}

size_t WebRequest::WriteBody(char* data, size_t size, size_t count, void* self) {
    auto& request = *static_cast<WebRequest*>(self);
    const size_t length = size * count;
    // Checked before appending, so a body of exactly the limit passes: with a limit of 10 and 6
    // bytes held, a piece of 4 fits and one of 5 fails.
    if (request.m_body.size() + length > request.m_maxBodyBytes) {
        request.m_bodyTooLong = true;
        // Swapping with an empty string gives up the storage, where clear would usually keep it.
        std::string().swap(request.m_body);
        return CURL_WRITEFUNC_ERROR;
    }
    request.m_body.append(data, length);
    return length;
}

std::string WebRequest::TransferError(int code) const {
    // Stopping in WriteBody reaches libcurl as a mere write error, so the flag supplies the real
    // reason.
    if (m_bodyTooLong) return "Answer longer than " + std::to_string(m_maxBodyBytes) + " bytes";
    return DescribeCurlError(static_cast<CURLcode>(code), m_errorBuffer);
}

void WebRequest::Poll() { detail::RequestPool::Instance().Poll(); }

size_t WebRequest::RunningCount() { return detail::RequestPool::Instance().RunningCount(); }

double WebRequest::DefaultTimeout() { return g_defaultTimeoutSeconds; }

// Reaches only requests made afterwards, since the constructor copies the value.
void WebRequest::SetDefaultTimeout(double seconds) { g_defaultTimeoutSeconds = seconds; }

}  // namespace tarvix::web
