// WebClient: the client thread's transfers on libcurl's easy interface.
#include "platform/web/WebClient.hpp"

#include <curl/curl.h>

#include <cmath>
#include <memory>

#include "platform/core/Exception.hpp"
#include "platform/web/CurlSetup.hpp"

namespace tarvix::web {

namespace {

// An absolute http or https address.
bool IsAbsoluteWebAddress(const std::string& url) {
    // With no flags set the parser demands a scheme, so "example.com/a" fails here, while a file
    // address parses and is turned down by the comparison of names below.
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), &curl_url_cleanup);
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
    char* scheme = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) return false;
    const std::string_view name(scheme);
    const bool web = name == "http" || name == "https";
    // The view above points into this string, so the comparison has to be finished before it is
    // freed.
    curl_free(scheme);
    return web;
}

// libcurl calls this for each piece of the body as it arrives; answering fewer bytes than it was
// handed would end the transfer with a write error.
size_t AppendBody(char* data, size_t size, size_t count, void* out) {
    auto& body = *static_cast<std::vector<uint8_t>*>(out);
    body.insert(body.end(), data, data + size * count);
    return size * count;
}

}  // namespace

WebClient::~WebClient() { Dispose(); }

uint64_t WebClient::UploadDataAsync(const std::string& url, const std::string& method,
                                    std::vector<uint8_t> body, std::vector<Header> headers,
                                    Completion completion) {
    return Start({0, method, url, std::move(body), std::move(headers), std::move(completion)});
}

uint64_t WebClient::DownloadDataAsync(const std::string& url, Completion completion) {
    return Start({0, "GET", url, {}, {}, std::move(completion)});
}

// The address is checked before the lock is taken, so a bad one changes no state. An active job
// blocks a new one unless its tag is already the one to cancel.
uint64_t WebClient::Start(Job job) {
    if (!IsAbsoluteWebAddress(job.url))
        throw core::Exception(core::ExceptionKind::Argument, "Invalid URI: not an absolute web address");
    // Copied into the job here, on the starting thread, so the client thread does not read
    // m_timeoutSeconds and a later SetTimeout leaves this job alone.
    job.timeoutSeconds = m_timeoutSeconds;
    std::lock_guard guard(m_lock);
    if (m_disposed)
        throw core::Exception(core::ExceptionKind::InvalidOperation, "the web client was disposed");
    if (m_activeTag != 0 && m_cancelTag.load() != m_activeTag)
        throw core::Exception(core::ExceptionKind::InvalidOperation,
                              "WebClient does not support concurrent I/O operations.");
    // Incremented first, so the first tag is 1 and 0 stays free to mean none.
    job.tag = ++m_nextTag;
    const uint64_t tag = job.tag;
    m_job = std::move(job);
    m_activeTag = tag;
    if (!m_thread.joinable()) m_thread = std::thread(&WebClient::Run, this);
    m_wake.notify_one();
    return tag;
}

// Only records the tag. The transfer stops when OnProgress or Transfer next compares it, and the
// client stays busy until Run clears the active tag.
void WebClient::CancelAsync() {
    std::lock_guard guard(m_lock);
    if (m_activeTag != 0) m_cancelTag = m_activeTag;
}

bool WebClient::IsBusy() const {
    std::lock_guard guard(m_lock);
    return m_activeTag != 0;
}

// A second call returns early, which lets the destructor follow an explicit Dispose. It must not
// be called from a completion, since the thread would then join itself.
void WebClient::Dispose() {
    {
        std::lock_guard guard(m_lock);
        if (m_disposed) return;
        m_disposed = true;
        if (m_activeTag != 0) m_cancelTag = m_activeTag;
    }
    // The lock is released by now: Run needs it to leave its wait and to clear the active tag, so
    // joining while holding it would deadlock.
    m_wake.notify_one();
    if (m_thread.joinable()) m_thread.join();
}

void WebClient::Run() {
    while (true) {
        Job job;
        {
            std::unique_lock guard(m_lock);
            // The predicate catches a job or Dispose that arrived before the wait began, and
            // ignores spurious wake-ups.
            m_wake.wait(guard, [this] { return m_job.has_value() || m_disposed; });
            // A waiting job is taken even after Dispose; its tag is cancelled by then, so it skips
            // the network and its completion still hears of it. The next round finds no job and
            // ends the thread.
            if (!m_job) return;
            job = std::move(*m_job);
            // A moved-from optional still holds a value, so without the reset the loop would pick
            // up an emptied job again.
            m_job.reset();
        }
        m_runningTag = job.tag;
        Result result = Transfer(job);
        {
            std::lock_guard guard(m_lock);
            // If job 2 was started while the cancelled job 1 wound down, the active tag is already
            // 2 and must survive the end of job 1. Clearing comes before the completion, so IsBusy
            // can already answer false inside it.
            if (m_activeTag == job.tag) m_activeTag = 0;
        }
        // Runs without the lock, so the completion may call IsBusy without blocking on a mutex its
        // own thread holds.
        if (job.completion) job.completion(result);
    }
}

WebClient::Result WebClient::Transfer(const Job& job) {
    Result result;
    result.tag = job.tag;
    EnsureCurlGlobal();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), &curl_easy_cleanup);
    if (!handle) {
        result.error = "Cannot create a request";
        return result;
    }
    CURL* curl = handle.get();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const double timeout = job.timeoutSeconds;
    // A timeout of 2.5 seconds becomes 2500 ms; zero or a negative value passes 0, which is no
    // limit.
    ConfigureEasyHandle(curl,
                        {.timeoutMs = timeout > 0 ? std::lround(timeout * 1000.0) : 0, .allowFile = false});
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.data);
    // libcurl calls the progress function only when this is switched off, and cancelling a running
    // transfer depends on it.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &WebClient::OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    if (job.method != "GET") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // The length is given explicitly because the body may contain zero bytes. libcurl does not
        // copy the body, so the job has to outlive the transfer.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.body.data());
        // Replaces only the verb: a "PUT" job is still sent the way a POST is, body included.
        if (job.method != "POST") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, job.method.c_str());
    }
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, &curl_slist_free_all);
    for (const Header& header : job.headers) {
        const std::string line = header.name + ": " + header.value;
        // Released first because append returns the same head once the list exists, and a reset
        // that still owned it would free the list.
        headers.reset(curl_slist_append(headers.release(), line.c_str()));
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    // A job cancelled before it began does not start.
    const CURLcode code = m_cancelTag.load() == job.tag ? CURLE_ABORTED_BY_CALLBACK : curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // Tested before the code and status, so a cancel that lands just as the transfer ends still
    // wins and the body is dropped.
    if (m_cancelTag.load() == job.tag) {
        result.cancelled = true;
        result.error = "The request was canceled.";
        result.data.clear();
    } else if (code != CURLE_OK) {
        result.error = DescribeCurlError(code, errorBuffer);
        result.data.clear();
    } else if (status < 200 || status >= 300) {
        result.error = "The remote server returned an error: (" + std::to_string(status) + ").";
        result.data.clear();
    }
    return result;
}

// A non-zero answer makes libcurl abort. m_runningTag needs no lock, as this runs on the client
// thread inside Transfer.
int WebClient::OnProgress(void* self, int64_t, int64_t, int64_t, int64_t) {
    auto& client = *static_cast<WebClient*>(self);
    return client.m_cancelTag.load() == client.m_runningTag ? 1 : 0;
}

}  // namespace tarvix::web
