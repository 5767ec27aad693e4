// The disk operations: a bundle file open, a cache file read, and a packaged file's copy into the cache.
#pragma once

#include <future>
#include <string>

#include "platform/engine/bundles/AssetBundleRequest.hpp"
#include "resources/download/DownloadNotify.hpp"
#include "resources/loader/FileReadRequest.hpp"
#include "resources/operations/BaseLoadOperation.hpp"

namespace tarvix::resources {

class LoadABFromDiskOperation final : public BaseDiskLoadOperation {
    TARVIX_OBJECT(LoadABFromDiskOperation)

public:
    using BaseLoadOperation::OnInit;
    // Fails with an argument error naming "request" when it is null.
    virtual void OnInit(const std::string& assetBundleName,
                        core::Ref<engine::AssetBundleCreateRequest> request, core::Ref<DownloadNotify> notify,
                        uint64_t totalSize);
    bool Update() override;
    bool downloadIsDone() override;
    void FinishDownload() override;
    void OnRelease() override;

    core::Ref<engine::AssetBundleCreateRequest> m_Request;  // the engine's bundle open
    core::Ref<DownloadNotify> m_Notify;                     // counter, or null
    uint64_t m_TotalSize = 0;                               // bytes this phase reports
    float m_lastProgress = 0;                               // progress last reported
};

class LoadResFromDiskOperation final : public BaseDiskLoadOperation {
    TARVIX_OBJECT(LoadResFromDiskOperation)

public:
    using BaseLoadOperation::OnInit;
    virtual void OnInit(const std::string& md5Name, ResourceType resType, core::Ref<FileReadRequest> request,
                        core::Ref<DownloadNotify> notify, uint64_t totalSize);
    bool Update() override;
    bool downloadIsDone() override;
    void FinishDownload() override;
    void OnRelease() override;

    core::Ref<FileReadRequest> m_Request;  // the file read
    ResourceType m_ResType = ResourceType::Bytes;
    core::Ref<DownloadNotify> m_Notify;
    uint64_t m_TotalSize = 0;
    float m_lastProgress = 0;
};

// Copies one packaged file into the cache; produces no resource (the loader then loads the copy).
class LoadResFromReadOnlyDiskOperation final : public BaseDiskLoadOperation {
    TARVIX_OBJECT(LoadResFromReadOnlyDiskOperation)

public:
    enum class State : int32_t { Downloading = 0, Saving = 1, Unpack = 2, Finish = 3, Error = 4 };

    using BaseLoadOperation::OnInit;
    // `cacheDirectory` is where the copy goes.
    virtual void OnInit(const std::string& md5Name, ResourceType type, core::Ref<FileReadRequest> request,
                        core::Ref<DownloadNotify> notify, uint64_t totalSize, std::string cacheDirectory);
    bool Update() override;
    bool downloadIsDone() override { return m_State == State::Finish || m_State == State::Error; }
    void FinishDownload() override {}
    void OnRelease() override;
    ~LoadResFromReadOnlyDiskOperation() override;

    DownloadNotify* GetNotify() const { return m_Notify.get(); }
    uint64_t GetTotalSize() const { return m_TotalSize; }
    ResourceType ResType() const { return m_ResType; }

    core::Ref<FileReadRequest> m_Request;
    State m_State = State::Downloading;
    std::future<std::string> m_AsyncResult;  // the pending write: empty text on success
    ResourceType m_ResType = ResourceType::Bytes;
    core::Ref<DownloadNotify> m_Notify;
    uint64_t m_TotalSize = 0;
    int64_t m_DownloadedSize = 0;  // bytes reported so far
    std::string dataPath;          // the copy's path in the cache
    std::string m_cacheDirectory;  // where dataPath lies
    // True once no cache record names the version the copy replaces; the copy waits for it.
    std::shared_future<bool> m_recordCleared;

private:
    void StepDownloading();
    void StepSaving();
};

}  // namespace tarvix::resources
