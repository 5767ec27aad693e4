// ResourceLoaderManager: the registry of requested resources by MD5 name with reference counts; it
// chooses cache, package or download for each request, loads dependencies with their bundle, steps
// the live load operations every frame and unloads what nobody references. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Object.hpp"
#include "resources/download/Download.hpp"
#include "resources/loader/LoadedResource.hpp"
#include "resources/manifest/VersionInfo.hpp"

namespace tarvix::resources {

class BaseLoadOperation;
class JustLoadOperation;
class LoadAssetOperation;
class LoadFileOperation;
class LoadLevelOperation;
class LoadMainDepsOperation;
class LoadVersionInfoOperation;

// One registry entry.
struct ResLoadRequest {
    int32_t m_ReferencedCount = 1;                           // references held by requests
    std::string m_MD5Name;                                   // the MD5 name
    core::Ref<BaseLoadedResource> m_Resource;                // null while loading or after a failure
    ResourceType m_RequestType = ResourceType::AssetBundle;  // type of the first request
    std::string m_ErrorString;                               // last failure, empty when none
};

enum class LogType : int32_t { Info = 0, Warning = 1, Error = 2 };

class ResourceLoaderManager {
public:
    ResourceLoaderManager() = delete;

    // Manifest.
    static core::Ref<LoadVersionInfoOperation> LoadVersionInfo();
    static bool IsVersionLoaded();
    static void OnLoadVersionInfo();

    // Requests. Each takes one reference on the resource and on each dependency.
    static std::string LoadResource(const std::string& resName, ResourceType type,
                                    const core::Ref<DownloadNotify>& notify,
                                    bool isLoadingVersionInfo = false);
    static core::Ref<JustLoadOperation> LoadBundleAsync(const std::string& assetBundleName);
    static void ReleaseLoadBundleAsyncOperation(const core::Ref<JustLoadOperation>& operation);
    static core::Ref<LoadAssetOperation> LoadAssetAsync(const std::string& assetBundleName,
                                                        const std::string& assetName,
                                                        std::optional<engine::AssetKind> kind);
    static core::Ref<LoadFileOperation> LoadFileAsync(const std::string& filePath, ResourceType type);
    static core::Ref<LoadLevelOperation> LoadLevelAsync(const std::string& assetBundleName,
                                                        const std::string& levelName, bool isAdditive,
                                                        const core::Ref<DownloadNotify>& notify);
    static core::Ref<LoadedAssetBundle> LoadBundleSync(const std::string& assetBundleName);
    static BaseLoadedResource* GetLoadedResource(const std::string& md5Name, std::string& error);
    // True when `md5Name` is loaded but a dependency of it was never requested, so that waiting for
    // it would never end (a bundle that the start-up set fetched as a bytes file).
    static bool HasUnrequestedDependency(const std::string& md5Name);
    static void UnloadResource(const std::string& resName, bool isThorough, int32_t refCount);
    static void UnloadResourceMD5(const std::string& md5Name, bool isThorough, int32_t refCount);

    // Queries.
    static std::string GetResMD5Name(const std::string& bundleName);
    static bool IsInResource(const std::string& md5Name);
    static uint32_t GetResourceSizeMD5(const std::string& md5Name);
    static bool IsOnDisk(const std::string& md5Name);
    static void Log(LogType logType, const std::string& text);
    static const std::string& GetRealCacheDataPath();
    static void SetWatiForPlayerSure(bool paused);  // name kept for compatibility
    static bool GetWatiForPlayerSure();
    static const ResLoadRequest* FindRequest(const std::string& md5Name);
    static size_t LiveOperationCount();

    // Start-up set, preloads and the watch list.
    static core::Ref<LoadMainDepsOperation> LoadAllDeps(const core::Ref<DownloadNotify>& notify);
    static bool PreloadResource(const std::string& resName, const core::Ref<DownloadNotify>& notify);
    static bool PreloadResourceMD5(const std::string& md5Name, const std::string* resName,
                                   const core::Ref<DownloadNotify>& notify);
    static int32_t PreloadSetCount();
    static bool IsOnLocalDisk(const std::string& md5Name, uint32_t crcValue);
    static void SetWatchFileList(const std::vector<std::string>& fileList);
    static int64_t GetWatchFileTotalSize();
    static int64_t GetWatchFileDowloadedSize();  // name kept for compatibility

    // Set-up, paths and shutdown.
    static void SetDevelopmentAssetBundleServer();
    static void SetSourceAssetBundleURL(std::string absolutePath);
    static std::string GetPlatform();
    static const std::string& BaseDownloadingURL();
    static core::Ref<LoadVersionInfoOperation> Initialize();
    static void Destory();  // name kept for compatibility
    static bool CheckCRC();
    static void SetCheckCRC(bool isOn);

    // The frame step: every live operation once.
    static void Update();
    static void AddOperation(core::Ref<BaseLoadOperation> operation);

    static std::string VersionInfoName;                            // remote manifest name
    static const std::string VersionInfoSaveName;                  // local manifest name
    static bool bUseCacheVersion;                                  // take the manifest from the package
    static std::function<void(const std::string&)> ErrorCallBack;  // failed downloads and loads
    static std::string m_Platform;                                 // platform-folder override

    // Clears every static (for tests and a second run in one process); Destory first.
    static void ResetForTests();

private:
    friend class LoadVersionInfoOperation;

    static bool LoadResourceInternal(const std::string& md5Name, ResourceType type, bool isLoadingVersionInfo,
                                     const std::string& orgName, const core::Ref<DownloadNotify>& notify);
    static void LoadDependencies(const std::string& md5Name, const core::Ref<DownloadNotify>& notify);
    static void StartSource(const std::string& md5Name, ResourceType type, const ResourceInfo& info,
                            const core::Ref<DownloadNotify>& notify);
    // After a cache or package file failed to open: drops it and starts the next source; false when
    // there is none left but the failure.
    static bool FallBackFromBadFile(const std::string& md5Name, ResourceType type);
    static std::string RemoteName(const ResourceInfo& info);
    // Queues the download of `info`: its bytes must have the manifest's CRC, and they replace an
    // older cached version only after its record is cleared on storage.
    static bool QueueDownload(const ResourceInfo& info, const core::Ref<DownloadNotify>& notify, bool preload,
                              bool* tookOver = nullptr);
    static void LoadResFromCacheData(ResourceType type, const std::string& md5Name,
                                     const core::Ref<DownloadNotify>& notify, uint64_t totalSize);
    static void LoadResFromStreamingData(ResourceType type, const std::string& md5Name,
                                         const core::Ref<DownloadNotify>& notify, uint64_t totalSize);
    static void LoadVersionFromStreamingData();
    static void OnDownloadFinish(const std::shared_ptr<ReqInfo>& req);
    static void ProcessFinishedOperation(BaseLoadOperation& operation);
    static void UnloadResourceInternal(const std::string& md5Name, bool isThorough, int32_t refCount);
    static void UnloadEntry(const std::string& md5Name, bool isThorough);
    static bool IsCurrentInCache(const std::string& md5Name, uint32_t crc);
    static bool IsCurrentInPackage(const std::string& md5Name, uint32_t crc);
    static void addDiskInfo(const std::string& md5Name, uint32_t crc);
    static bool checkDiskFileExist(const std::string& md5Name);
    static void startFillFileExistInfo();
    using CachedName = std::array<char, 32>;  // an MD5 name found in the cache directory
    struct CacheListing {
        std::vector<CachedName> names;       // regular files with MD5 names, listing order
        std::vector<std::string> temporary;  // files that a killed run left mid-write
    };
    // The cache folder's files, or nullopt (logged) when it cannot be listed.
    static std::optional<CacheListing> ListCache(const std::string& cacheDirectory);
    static void CleanCacheFolder();
    static void StoreExistence(const std::vector<ResourceInfo>& records,
                               const std::vector<CachedName>& present);
    static bool SinglePreload(const std::string& md5Name, const std::string& resName,
                              const core::Ref<DownloadNotify>& notify);
    static void addWatchDownloadedFile(const std::string& md5Name, int64_t size);
    static void WatchName(const std::string& md5Name, bool& added);
    static core::Ref<LoadedAssetBundle> _LoadBundleSync(const std::string& md5Name);
    static bool OpenCacheIndex();
    static void LoadPackageIndex();

    // Everything the loader keeps between calls, in one place (ResourceLoaderManagerState.hpp).
    struct State;
    static std::unique_ptr<State> state;
};

}  // namespace tarvix::resources
