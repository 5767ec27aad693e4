/*
 * Runs file downloads through a fixed pool of clients owned by one engine component.
 * addToLoadQueue files a request as waiting or as a preload, Update hands requests to idle
 * clients, and completion callbacks put them on m_QueueDone, from which DrainDone retries them or
 * reports them to the OneDone callback. Init has to run first, since without clients nothing
 * starts. m_doneLock guards the done queue, and each request's own lock guards its byte counts and
 * notify.
 */
#include "resources/download/Download.hpp"

#include <filesystem>

#include "platform/core/Type.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/native/download/EasyDL.hpp"

namespace tarvix::resources {

TARVIX_DEFINE_TYPE(Download, "Tarvix.Download", engine::ScriptBehaviour)

bool Download::bWatiForPlayerSure = false;

namespace {

constexpr int kDownloaderTimeoutSeconds = 60;

core::Ref<Download>& Instance() {
    static core::Ref<Download> instance;
    return instance;
}

}  // namespace

// An empty base gives the name unchanged, and a base ending in either kind of slash gets no second
// separator.
std::string JoinPath(const std::string& base, const std::string& name) {
    if (base.empty() || base.back() == '/' || base.back() == '\\') return base + name;
    return base + "/" + name;
}

Download* Download::instance() {
    core::Ref<Download>& instance = Instance();
    // The static reference can outlive the engine object it points to, so liveness is tested and a
    // dead component is replaced by a new one.
    if (!engine::EngineObject::IsAlive(instance.get())) {
        auto object = core::MakeRef<engine::GameObject>("Download");
        engine::EngineObject::DontDestroyOnLoad(object.get());
        instance = object->AddComponent<Download>();
    }
    return instance.get();
}

void Download::Dispose() {
    core::Ref<Download>& instance = Instance();
    if (engine::EngineObject::IsAlive(instance.get())) {
        engine::EngineObject::DestroyImmediate(instance->GetGameObject());
    }
    instance = core::Ref<Download>();
}

void Download::Init(std::string host, int32_t maxLoading, int32_t maxTryCount, OneDone oneDone,
                    int32_t maxPreLoadingCountArg, const std::string& cacheDirectory) {
    // A repeated Init ends the old clients first, because their callbacks capture this component
    // and use the state reset below.
    DisposeDownloaders();
    m_sHost = std::move(host);
    m_maxLoading = maxLoading;
    m_maxTryCount = maxTryCount;
    maxPreLoadingCount = maxPreLoadingCountArg;
    m_currentPreloading = 0;
    Easy_InitCRC(static_cast<uint32_t>(maxLoading));
    for (int32_t i = 0; i < maxLoading; ++i) {
        auto client = std::make_unique<EasyDownload>(kDownloaderTimeoutSeconds);
        client->OnComplete = [this](const std::shared_ptr<ReqInfo>& req, bool error,
                                    const std::string& text) { OnDownloadFileCompleted(req, error, text); };
        client->OnProgress = [](const std::shared_ptr<ReqInfo>& req, uint64_t current, uint64_t) {
            OnDownloadProgressChanged(req, current);
        };
        m_webClients.push_back(std::move(client));
    }
    m_funcOnOneDone = std::move(oneDone);
    // Joining an empty name only adds the separator: "cache" becomes "cache/", while an empty
    // directory stays empty.
    m_sOutputPath = JoinPath(cacheDirectory, "");
    std::error_code ec;
    std::filesystem::create_directories(cacheDirectory, ec);
}

bool Download::addToLoadQueue(const std::string& url, const std::string& path, uint32_t crcValue,
                              core::Ref<DownloadNotify> notify, uint64_t totalSize, bool preload,
                              bool* tookOver, ReplaceCheck check) {
    if (tookOver) *tookOver = false;
    if (auto it = m_DictPreDownloadings.find(path); it != m_DictPreDownloadings.end()) {
        const std::shared_ptr<ReqInfo>& req = it->second;
        if (preload) {
            engine::EngineLog::LogError("preload same file " + path);
            return false;
        }
        // Reports true just for the call that turns a preload into a normal load; later calls for
        // the same path find isPreload already false.
        if (tookOver) *tookOver = req->isPreload;
        bool wasPreload = req->isPreload;
        {
            // A counter that joins late receives the size and what this attempt has already brought.
            std::lock_guard lock(req->locked);
            req->isPreload = false;
            if (wasPreload && notify && !req->notify) {
                req->notify = notify;
                notify->AddTotalBytes(static_cast<int64_t>(req->totalSize));
                if (req->lastBytesReceived != 0) notify->AddDownloadBytes(req->lastBytesReceived);
            }
        }
        // A preload not yet started moves to the waiting queue. Its old entry stays in
        // m_QueuePreLoad, where StartPreloads drops it because isPreload is now false.
        if (wasPreload && !req->isLodingStarted) m_QueueWaiting.push_back(req);
        return false;
    }
    auto req = std::make_shared<ReqInfo>();
    req->url = url;
    req->saveName = path;
    req->notify = std::move(notify);
    req->crcValue = crcValue;
    req->totalSize = totalSize;
    req->isPreload = preload;
    req->isStartByPreload = preload;
    req->replaceCheck = std::move(check);
    Queue(req);
    return true;
}

void Download::Queue(const std::shared_ptr<ReqInfo>& req) {
    // Only preloads enter the map, so addToLoadQueue recognises a path only if it was queued as a
    // preload.
    if (req->isPreload) {
        m_DictPreDownloadings[req->saveName] = req;
        m_QueuePreLoad.push_back(req);
    } else {
        m_QueueWaiting.push_back(req);
    }
}

bool Download::CheckLoad(const std::shared_ptr<ReqInfo>& req) {
    for (auto& client : m_webClients) {
        if (client->IsBusy()) continue;
        req->savePath = JoinPath(m_sOutputPath, req->saveName);
        req->isLodingStarted = true;
        // Remembers how this attempt was launched, because isPreload may be cleared while it runs;
        // DrainDone then lowers m_currentPreloading exactly for the attempts that raised it.
        req->isDownloadLaunchedByPreload = req->isPreload;
        // When the client refuses the start, the caller leaves the request at the head of its
        // queue, and a later Update tries again.
        if (!client->DownloadFile(JoinPath(m_sHost, req->url), req->savePath, req)) {
            req->isLodingStarted = false;
            return false;
        }
        if (req->isDownloadLaunchedByPreload) ++m_currentPreloading;
        return true;
    }
    return false;
}

void Download::Update() {
    // While this flag is set nothing new starts, and finished requests stay in the done queue.
    if (bWatiForPlayerSure) return;
    // Sampled before the queues are worked off, so preloads start only in an update that began
    // with no waiting and no finished requests.
    bool busy = !m_QueueWaiting.empty();
    {
        std::lock_guard lock(m_doneLock);
        busy = busy || !m_QueueDone.empty();
    }
    while (!m_QueueWaiting.empty() && CheckLoad(m_QueueWaiting.front())) m_QueueWaiting.pop_front();
    DrainDone();
    if (!busy) StartPreloads();
}

void Download::DrainDone() {
    for (;;) {
        std::shared_ptr<ReqInfo> req;
        {
            // The lock covers only the removal, so completions can still be queued while the
            // request is handled and its callback runs.
            std::lock_guard lock(m_doneLock);
            if (m_QueueDone.empty()) return;
            req = std::move(m_QueueDone.front());
            m_QueueDone.pop_front();
        }
        if (req->isDownloadLaunchedByPreload) --m_currentPreloading;
        if (req->isError) {
            if (!req->errorMsg.empty()) engine::EngineLog::LogError(req->errorMsg);
            req->errorMsg.clear();
            // With m_maxTryCount 3, a request that fails at tryTimes 2 is queued once more, and
            // one that fails at 3 is reported with isError still set.
            if (req->tryTimes < m_maxTryCount) {
                req->isError = false;
                ++req->tryTimes;
                req->isLodingStarted = false;
                // Queue puts the entry back only if the request is still a preload.
                m_DictPreDownloadings.erase(req->saveName);
                {
                    // The retry takes back what the failed attempt counted and keeps reporting.
                    std::lock_guard lock(req->locked);
                    if (req->notify && req->lastBytesReceived != 0) {
                        req->notify->AddDownloadBytes(-req->lastBytesReceived);
                    }
                    req->lastBytesReceived = 0;
                }
                Queue(req);
                continue;
            }
        }
        // Erased before the callback, so that the callback can request the same path anew.
        m_DictPreDownloadings.erase(req->saveName);
        if (m_funcOnOneDone) m_funcOnOneDone(req);
    }
}

void Download::StartPreloads() {
    while (m_currentPreloading < maxPreLoadingCount && !m_QueuePreLoad.empty()) {
        const std::shared_ptr<ReqInfo>& front = m_QueuePreLoad.front();
        // Entries taken over or already started are dropped without a launch. If no client accepts
        // the front one, it keeps its place for a later update.
        if (front->isPreload && !front->isLodingStarted && !CheckLoad(front)) return;
        m_QueuePreLoad.pop_front();
    }
}

void Download::OnDownloadProgressChanged(const std::shared_ptr<ReqInfo>& req, uint64_t current) {
    std::lock_guard lock(req->locked);
    // current is the total for this attempt, while the counter takes differences: 300 followed by
    // 450 adds 150.
    auto now = static_cast<int64_t>(current);
    if (req->notify && now != req->lastBytesReceived)
        req->notify->AddDownloadBytes(now - req->lastBytesReceived);
    req->lastBytesReceived = now;
}

void Download::OnDownloadFileCompleted(const std::shared_ptr<ReqInfo>& req, bool error,
                                       const std::string& text) {
    // The result is stored before the request is queued, since DrainDone may take it as soon as
    // the lock is released.
    if (error) req->errorMsg = "Download " + req->url + " error: " + text;
    req->isError = error;
    std::lock_guard lock(m_doneLock);
    m_QueueDone.push_back(req);
}

void Download::OnDestroy() { DisposeDownloaders(); }

void Download::DisposeDownloaders() {
    // Abort every running download first, so that shutdown waits for none of them.
    for (auto& client : m_webClients) client->Abort();
    for (auto& client : m_webClients) client->Dispose();
    m_webClients.clear();
}

}  // namespace tarvix::resources
