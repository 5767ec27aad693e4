// EasyDownload: one downloader thread running one download at a time through the native downloader.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "resources/download/ReqInfo.hpp"

namespace tarvix::resources {

class EasyDownload {
public:
    // Both called on the downloader's thread.
    using CompleteHandler =
        std::function<void(const std::shared_ptr<ReqInfo>&, bool error, const std::string& text)>;
    using ProgressHandler =
        std::function<void(const std::shared_ptr<ReqInfo>&, uint64_t current, uint64_t total)>;

    // Most bytes of a download without a manifest size (the manifest itself); a sized one stops at
    // its size.
    static constexpr uint64_t kUnsizedLimitBytes = uint64_t{16} << 20;

    explicit EasyDownload(int timeoutSeconds);
    ~EasyDownload();
    EasyDownload(const EasyDownload&) = delete;
    EasyDownload& operator=(const EasyDownload&) = delete;

    CompleteHandler OnComplete;
    ProgressHandler OnProgress;

    // False when busy; otherwise starts the download on the downloader's thread (created on first use).
    bool DownloadFile(const std::string& url, const std::string& savePath, std::shared_ptr<ReqInfo> userData);
    bool IsBusy() const { return m_busy.load(std::memory_order_acquire); }
    // Makes a running download end with an error soon.
    void Abort();
    // Aborts a running download, stops the thread and frees the native downloader.
    void Dispose();

private:
    void ThreadProc();
    void Perform(const std::string& url, const std::string& savePath, const std::shared_ptr<ReqInfo>& req);
    void DownloadLocalFile(const std::string& url, const std::string& savePath,
                           const std::shared_ptr<ReqInfo>& req);
    // Ends the running download with the error `text`.
    void Fail(const std::shared_ptr<ReqInfo>& req, std::string text);
    static void NativeComplete(int32_t slot);
    static void NativeProgress(int32_t slot, uint64_t current, uint64_t total);
    static void NativeError(int32_t slot, const char* text);

    std::mutex m_lock;                            // guards the hand-over fields below
    std::condition_variable m_wake;               // signalled when a download is given or on dispose
    std::string m_sURL;                           // full URL of the given download, empty when free
    std::string m_sSavePath;                      // where it goes
    std::shared_ptr<ReqInfo> m_DownloadUserData;  // the request being downloaded
    std::atomic<bool> m_busy{false};              // a download is given and not yet ended
    bool m_boDisposed = false;                    // set by Dispose
    bool m_boError = false;                       // the running download reported an error
    std::string m_sError;                         // its text
    void* m_pDLPtr = nullptr;                     // native downloader handle
    int32_t m_nIndex = -1;                        // slot in the static table
    std::thread m_Thread;                         // started on the first download
};

}  // namespace tarvix::resources
