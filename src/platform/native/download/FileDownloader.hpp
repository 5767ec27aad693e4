// FileDownloader: one libcurl easy handle, reused for every download of one downloader thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace tarvix::native {

class FileDownloader {
public:
    using Progress = std::function<void(uint64_t current, uint64_t total)>;

    explicit FileDownloader(int timeoutSeconds);
    ~FileDownloader();
    FileDownloader(const FileDownloader&) = delete;
    FileDownloader& operator=(const FileDownloader&) = delete;

    // A transfer slower than this many bytes a second over the low-speed window fails.
    static constexpr long kLowSpeedBytesPerSecond = 1024;
    static constexpr int kDefaultLowSpeedWindowSeconds = 30;
    // The low-speed window of every later download (tests shorten it); from any thread.
    static void SetLowSpeedWindow(int seconds);

    // Fetches `url` into a temporary file beside `savePath` and renames it over `savePath` only when
    // the answer is 200 and, where not 0, the size and CRC-32 match. The body may not grow past
    // `expectedSize`, or past `unsizedLimit` when no size is expected (0: no limit): the download
    // then stops and fails. Empty on success, else the reason.
    std::string Download(const std::string& url, const std::string& savePath, uint64_t expectedSize,
                         uint32_t expectedCrc, uint64_t unsizedLimit, const Progress& progress);
    // Ends a running download soon with an error; from any thread.
    void Abort() { m_abort = true; }

private:
    void* m_curl;                      // the reused easy handle
    int m_timeoutSeconds;              // connect timeout
    std::atomic<bool> m_abort{false};  // set by Abort, cleared when a download starts
};

}  // namespace tarvix::native
