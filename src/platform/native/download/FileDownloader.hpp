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

    // Fetches `url` into a temporary file beside `savePath` and renames it over `savePath` only when
    // the answer is 200 and, where not 0, the size and CRC-32 match. Empty on success, else the reason.
    std::string Download(const std::string& url, const std::string& savePath, uint64_t expectedSize,
                         uint32_t expectedCrc, const Progress& progress);
    // Ends a running download soon with an error; from any thread.
    void Abort() { m_abort = true; }

private:
    void* m_curl;                      // the reused easy handle
    int m_timeoutSeconds;              // connect timeout and stall limit
    std::atomic<bool> m_abort{false};  // set by Abort, cleared when a download starts
};

}  // namespace tarvix::native
