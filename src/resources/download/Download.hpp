// Download: the download scheduler, a component on its own persistent object "Download".
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/ScriptBehaviour.hpp"
#include "resources/download/DownloadNotify.hpp"
#include "resources/download/EasyDownload.hpp"
#include "resources/download/ReqInfo.hpp"

namespace tarvix::resources {

// Requests wait for a free downloader; preloads start only in frames in which nothing waited and
// nothing had finished; a failed attempt is retried up to maxTryCount times; every download that
// ends reaches the finished handler on the main thread. Main thread only, but for the downloader
// threads' progress and completion.
class Download final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(Download)

public:
    using OneDone = std::function<void(const std::shared_ptr<ReqInfo>&)>;

    // The scheduler, made on first use on a new persistent object "Download".
    static Download* instance();
    // Destroys the object "Download": aborts running downloads and joins every downloader thread.
    static void Dispose();

    // Makes `maxLoading` downloaders writing into `cacheDirectory` (created when missing).
    void Init(std::string host, int32_t maxLoading, int32_t maxTryCount, OneDone oneDone,
              int32_t maxPreLoadingCount, const std::string& cacheDirectory);
    // Queues a download of `url` into the local name `path`; true only when a new download was queued.
    // `tookOver`, when given, is set when the call turned a running or queued preload into a request.
    // `check` goes with a newly queued download (a taken-over preload keeps its own).
    bool addToLoadQueue(const std::string& url, const std::string& path, uint32_t crcValue,
                        core::Ref<DownloadNotify> notify, uint64_t totalSize, bool preload,
                        bool* tookOver = nullptr, ReplaceCheck check = {});

    void Update() override;
    void OnDestroy() override;

    int32_t maxPreLoadingCount = 2;  // limit of attempts started from the preload queue
    // Pauses the frame step, set together with the loader's pause flag.
    static bool bWatiForPlayerSure;  // name kept for compatibility

    // State for progress displays and tests.
    int32_t CurrentPreloading() const { return m_currentPreloading; }
    size_t WaitingCount() const { return m_QueueWaiting.size(); }
    size_t PreloadQueueCount() const { return m_QueuePreLoad.size(); }
    const std::string& Host() const { return m_sHost; }
    const std::string& OutputPath() const { return m_sOutputPath; }
    int32_t MaxTryCount() const { return m_maxTryCount; }

private:
    void Queue(const std::shared_ptr<ReqInfo>& req);
    bool CheckLoad(const std::shared_ptr<ReqInfo>& req);
    void OnDownloadFileCompleted(const std::shared_ptr<ReqInfo>& req, bool error, const std::string& text);
    static void OnDownloadProgressChanged(const std::shared_ptr<ReqInfo>& req, uint64_t current);
    void DrainDone();
    void StartPreloads();
    void DisposeDownloaders();

    int32_t m_maxLoading = 0;         // number of downloaders
    int32_t m_maxTryCount = 0;        // retries allowed
    int32_t m_currentPreloading = 0;  // running attempts started from the preload queue
    std::vector<std::unique_ptr<EasyDownload>> m_webClients;
    OneDone m_funcOnOneDone;    // the loader's download-finished handler
    std::string m_sOutputPath;  // cache directory followed by "/"
    std::string m_sHost;        // server base address
    std::unordered_map<std::string, std::shared_ptr<ReqInfo>>
        m_DictPreDownloadings;  // created as preloads, not ended
    std::mutex m_doneLock;      // guards m_QueueDone
    std::deque<std::shared_ptr<ReqInfo>> m_QueueDone;
    std::deque<std::shared_ptr<ReqInfo>> m_QueueWaiting;
    std::deque<std::shared_ptr<ReqInfo>> m_QueuePreLoad;
};

// Joins a base and a name, adding "/" only when the base does not end in a separator.
std::string JoinPath(const std::string& base, const std::string& name);

}  // namespace tarvix::resources
