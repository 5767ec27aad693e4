// ResourceServer: an HTTP server on 127.0.0.1 that serves the files of one folder, with faults
// injected per file and counters of requests and concurrent connections.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace tarvix::tools {

// What goes wrong when a file is asked for; the default serves it plainly.
struct Fault {
    int status = 0;              // answer this status (404, 500, ...) instead of the file
    int failFirst = 0;           // answer 500 to the first k requests of the file, then serve it
    int delayMs = 0;             // wait this long before answering
    int64_t bytesPerSecond = 0;  // cap the body's rate (0: no cap)
    bool shortBody = false;      // announce the full length but close after half of the body
    bool flipBytes = false;      // flip one byte in the middle of the body
    bool endlessBody = false;    // send the file's bytes over and over, without a length, until the
                                 // client hangs up
};

class ResourceServer {
public:
    // Serves the files below `root` by their relative path ("/a/b" is root/a/b).
    explicit ResourceServer(std::filesystem::path root);
    ~ResourceServer();
    ResourceServer(const ResourceServer&) = delete;
    ResourceServer& operator=(const ResourceServer&) = delete;

    // Listens on 127.0.0.1 (`port` 0 picks a free one) and returns the port; fails with an exception.
    int Start(int port = 0);
    void Stop();
    // "http://127.0.0.1:<port>/".
    std::string BaseUrl() const;
    int Port() const { return m_port; }

    // Faults by URL path without the leading "/".
    void SetFault(const std::string& path, const Fault& fault);
    void ClearFaults();

    // Requests received for a path (faulted ones too), over all paths, and the most requests that
    // were being answered at the same time.
    int64_t RequestCount(const std::string& path) const;
    int64_t TotalRequests() const;
    int PeakConnections() const { return m_peak.load(); }
    // Files whose whole body went out with a 200 answer, and the bytes of those bodies.
    int64_t ServedFiles() const { return m_servedFiles.load(); }
    int64_t ServedBytes() const { return m_servedBytes.load(); }
    void ResetCounters();
    // Called on a server thread after each whole 200 body, with the path and its size.
    void OnServed(std::function<void(const std::string& path, int64_t bytes)> listener);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::filesystem::path m_root;  // the served folder
    int m_port = 0;                // bound port, 0 while stopped
    std::thread m_thread;          // runs the listener
    mutable std::mutex m_lock;     // guards the two maps
    std::map<std::string, Fault> m_faults;
    std::map<std::string, int64_t> m_counts;
    std::atomic<int> m_active{0};  // requests being answered now
    std::atomic<int> m_peak{0};    // most of them at once
    std::atomic<int64_t> m_servedFiles{0};
    std::atomic<int64_t> m_servedBytes{0};
    std::function<void(const std::string&, int64_t)> m_onServed;  // set before Start

    friend struct Impl;
};

}  // namespace tarvix::tools
