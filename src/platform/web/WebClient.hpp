// WebClient: one upload or download at a time on a thread of the client's own, which also runs the
// completion.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tarvix::web {

// Transfers use the platform's libcurl set-up (certificate and host checks on). An HTTP answer
// outside 200-299 is an error. The thread starts with the first transfer and ends in Dispose (or the
// destructor), which cancels what runs and waits for the thread. Start, cancel and dispose from one
// thread; completions run on the client's thread.
class WebClient {
public:
    struct Header {
        std::string name;
        std::string value;
    };
    struct Result {
        uint64_t tag = 0;           // the number the start returned
        bool cancelled = false;     // ended by CancelAsync or Dispose
        std::string error;          // why it failed; empty on success
        std::vector<uint8_t> data;  // the answer's body
    };
    using Completion = std::function<void(const Result&)>;

    WebClient() = default;
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Start a transfer and answer its tag. Each fails with an Argument exception, starting nothing,
    // for an address that is not an absolute http or https address, and with an InvalidOperation
    // exception while a transfer that was not cancelled runs, or after Dispose. A transfer started
    // while a cancelled one winds down runs after it.
    uint64_t UploadDataAsync(const std::string& url, const std::string& method, std::vector<uint8_t> body,
                             std::vector<Header> headers, Completion completion);
    uint64_t DownloadDataAsync(const std::string& url, Completion completion);
    // The running transfer, if any, ends as cancelled.
    void CancelAsync();
    // A transfer was started and its completion has not run yet.
    bool IsBusy() const;
    void Dispose();

    // Seconds a transfer may take at most; 60 unless set. Taken when it starts.
    void SetTimeout(double seconds) { m_timeoutSeconds = seconds; }

private:
    struct Job {
        uint64_t tag = 0;
        std::string method;  // "GET" or "POST"
        std::string url;
        std::vector<uint8_t> body;
        std::vector<Header> headers;
        Completion completion;
        double timeoutSeconds = 0;  // 0: none
    };

    uint64_t Start(Job job);
    void Run();
    Result Transfer(const Job& job);
    static int OnProgress(void* self, int64_t, int64_t, int64_t, int64_t);

    mutable std::mutex m_lock;             // guards m_job, m_activeTag, m_nextTag and m_disposed
    std::condition_variable m_wake;        // a job or Dispose arrived
    std::optional<Job> m_job;              // waiting for the thread
    uint64_t m_activeTag = 0;              // the last job started, until it completes; 0: none
    uint64_t m_nextTag = 0;                // tags given so far
    bool m_disposed = false;               // the thread ends
    std::atomic<uint64_t> m_cancelTag{0};  // the tag of the job to cancel; 0: none
    uint64_t m_runningTag = 0;             // the job the thread runs (client thread only)
    double m_timeoutSeconds = 60.0;        // see SetTimeout (starting thread only)
    std::thread m_thread;                  // started with the first job
};

}  // namespace tarvix::web
