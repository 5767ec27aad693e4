/*
 * Serves the files below a root directory over loopback HTTP and spoils answers path by path as
 * the configured faults say. Serve runs on the pool threads: it numbers the request and copies its
 * fault under m_lock, marks it active, loads the file, then answers with an error status, an
 * endless body or a body sent in pieces. Each of these ways must call Finish once for its Begin,
 * or the active count drifts. Faults and request counts are shared with the caller's thread
 * through m_lock.
 */
#include "ResourceServer.hpp"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <stdexcept>

namespace tarvix::tools {

namespace fs = std::filesystem;

namespace {

// Enough threads for the client's downloaders and a comparison client side by side.
constexpr size_t kServerThreads = 64;
// The most a content provider hands over in one write.
constexpr size_t kChunk = 64 * 1024;

// Only plain relative paths below the root are served.
bool IsSafePath(const std::string& path) {
    // An absolute path is refused because joining it to the root with the path operator would
    // replace the root.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    for (const auto& part : fs::path(path)) {
        // Compares whole components, so "a/../b" is refused while "a..b" is an ordinary name.
        if (part == ".." || part == ".") return false;
    }
    return true;
}

// Null means the file could not be opened; an empty file gives an empty string instead. Each
// request gets its own copy.
std::shared_ptr<std::string> ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return nullptr;
    return std::make_shared<std::string>((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
}

}  // namespace

struct ResourceServer::Impl {
    httplib::Server server;

    // Counts one request as active until Finish is called.
    static void Begin(ResourceServer& owner) {
        // Raises the peak without a lock. With now 5 and peak 3, if another thread stores 6 first,
        // the exchange fails, reloads peak as 6 and the loop ends.
        int now = ++owner.m_active;
        int peak = owner.m_peak.load();
        while (now > peak && !owner.m_peak.compare_exchange_weak(peak, now)) {
        }
    }
    static void Finish(ResourceServer& owner) { --owner.m_active; }
    static void Served(ResourceServer& owner, const std::string& path, int64_t bytes) {
        ++owner.m_servedFiles;
        owner.m_servedBytes += bytes;
        if (owner.m_onServed) owner.m_onServed(path, bytes);
    }

    static void Serve(ResourceServer& owner, const httplib::Request& request, httplib::Response& response) {
        // The path without its leading slash: "/a/b.bin" gives "a/b.bin". SetFault and
        // RequestCount must be given the same form.
        std::string path = request.matches[1];
        Fault fault;
        int64_t count = 0;
        {
            std::lock_guard lock(owner.m_lock);
            // Counted before the file is looked up, so requests that end in 404 count too.
            count = ++owner.m_counts[path];
            if (auto it = owner.m_faults.find(path); it != owner.m_faults.end()) fault = it->second;
        }
        Begin(owner);
        // Slept outside the lock but after Begin, so a delayed request counts as active and does
        // not hold up others.
        if (fault.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(fault.delayMs));
        std::shared_ptr<std::string> body;
        if (IsSafePath(path) && fs::is_regular_file(owner.m_root / path))
            body = ReadFile(owner.m_root / path);
        // Comes before the fault status: a missing file answers 404 even when its fault says 500.
        if (!body) {
            response.status = 404;
            Finish(owner);
            return;
        }
        // With failFirst 3, requests 1 to 3 for the path answer 500 and the fourth is served. A
        // fixed status applies to every request.
        if (fault.status != 0 || count <= fault.failFirst) {
            response.status = fault.status != 0 ? fault.status : 500;
            Finish(owner);
            return;
        }
        if (fault.endlessBody && !body->empty()) {
            response.status = 200;
            // The provider never reports an end, so the body runs until the connection closes; the
            // callback then finishes the request.
            response.set_chunked_content_provider(
                "application/octet-stream",
                [body](size_t offset, httplib::DataSink& sink) {
                    // The file repeats: with 100000 bytes, offset 65536 sends the remaining 34464,
                    // and offset 100000 starts again at 0. An empty file would divide by zero
                    // here, hence the check above.
                    size_t start = offset % body->size();
                    return sink.write(body->data() + start, std::min(kChunk, body->size() - start));
                },
                [&owner](bool) { Finish(owner); });
            return;
        }
        // Changes the middle byte of this request's copy. The length stays right, so only a check
        // of the content can notice.
        if (fault.flipBytes && !body->empty()) (*body)[body->size() / 2] ^= 0x5A;
        // A short body of 1001 bytes stops after 500, while the response still announces 1001.
        size_t limit = fault.shortBody ? body->size() / 2 : body->size();
        response.status = 200;
        // The request stops counting as active before its last bytes go out: the client cannot
        // have finished it yet, so the count never exceeds what the client has in flight.
        auto active = std::make_shared<std::atomic<bool>>(true);
        // Called both before the last bytes and when the response is released; the exchange lets
        // only the first call lower the count.
        auto finishOnce = [&owner, active] {
            if (active->exchange(false)) Finish(owner);
        };
        response.set_content_provider(
            body->size(), "application/octet-stream",
            [body, limit, rate = fault.bytesPerSecond, finishOnce](size_t offset, size_t length,
                                                                   httplib::DataSink& sink) {
                if (offset >= limit) return false;  // closes the connection short of the length
                size_t n = std::min({length, kChunk, limit - offset});
                if (rate > 0) {
                    // Sends at most a twentieth of a second's worth at a time: rate 1000 gives 50
                    // bytes after 50 ms. Below 20 the division gives 0, so one byte is the
                    // minimum.
                    n = std::min<size_t>(n, std::max<int64_t>(1, rate / 20));
                    std::this_thread::sleep_for(std::chrono::microseconds(int64_t(n) * 1000000 / rate));
                }
                if (offset + n >= body->size()) finishOnce();
                return sink.write(body->data() + offset, n);
            },
            [finishOnce, &owner, path, whole = limit == body->size() ? int64_t(limit) : -1](bool success) {
                // A short body carries -1 and is not counted as served, nor is a transfer the
                // client broke off.
                if (success && whole >= 0) Served(owner, path, whole);
                finishOnce();
            });
    }
};

ResourceServer::ResourceServer(fs::path root) : m_impl(std::make_unique<Impl>()), m_root(std::move(root)) {
    m_impl->server.new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
    // Headers and body go out in separate writes: without this, each small answer waits on the
    // client's delayed acknowledgement.
    m_impl->server.set_tcp_nodelay(true);
    // One route takes all GET paths; the group captures what follows the first slash.
    m_impl->server.Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
        Impl::Serve(*this, request, response);
    });
}

ResourceServer::~ResourceServer() { Stop(); }

// Port 0 picks a free port. When the server already runs, the argument is ignored and the current
// port returned.
int ResourceServer::Start(int port) {
    if (m_port != 0) return m_port;
    int bound = port == 0 ? m_impl->server.bind_to_any_port("127.0.0.1")
                          : (m_impl->server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0)
        throw std::runtime_error("resource server: cannot listen on 127.0.0.1:" + std::to_string(port));
    // A port other than 0 also marks the server as started for Start and Stop. It is set after
    // binding, so Start can be tried again after a throw.
    m_port = bound;
    m_thread = std::thread([this] { m_impl->server.listen_after_bind(); });
    // A stop before the listener runs would be lost; wait until it runs.
    while (!m_impl->server.is_running()) std::this_thread::yield();
    return m_port;
}

void ResourceServer::Stop() {
    if (m_port == 0) return;
    m_impl->server.stop();
    // The listener uses m_impl and the handlers use this object, so both must be done before
    // destruction goes on.
    if (m_thread.joinable()) m_thread.join();
    m_port = 0;
}

// Ends in a slash, so the paths used with SetFault can be appended directly.
std::string ResourceServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

// Replaces the path's whole fault. Earlier requests still count: after four of them, failFirst 3
// has no effect until ResetCounters.
void ResourceServer::SetFault(const std::string& path, const Fault& fault) {
    std::lock_guard lock(m_lock);
    m_faults[path] = fault;
}

void ResourceServer::ClearFaults() {
    std::lock_guard lock(m_lock);
    m_faults.clear();
}

// Includes requests answered with an error, not just files served.
int64_t ResourceServer::RequestCount(const std::string& path) const {
    std::lock_guard lock(m_lock);
    auto it = m_counts.find(path);
    return it == m_counts.end() ? 0 : it->second;
}

int64_t ResourceServer::TotalRequests() const {
    std::lock_guard lock(m_lock);
    int64_t total = 0;
    for (const auto& [path, count] : m_counts) total += count;
    return total;
}

void ResourceServer::ResetCounters() {
    std::lock_guard lock(m_lock);
    m_counts.clear();
    // Requests still running stay in m_active, since their Finish is yet to come, so the new peak
    // starts from them and not from 0.
    m_peak = m_active.load();
    m_servedFiles = 0;
    m_servedBytes = 0;
}

// Set the listener before Start: the pool threads read it without a lock. It runs on those
// threads, possibly on several at once.
void ResourceServer::OnServed(std::function<void(const std::string& path, int64_t bytes)> listener) {
    m_onServed = std::move(listener);
}

}  // namespace tarvix::tools
