// ResourceLoaderManager::State: the loader's private state, shared by its split source files only.
// ResetForTests replaces it with a fresh one.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "resources/cache/DiskInfo.hpp"
#include "resources/loader/ResourceLoaderManager.hpp"
#include "resources/manifest/VersionInfo.hpp"
#include "resources/operations/BaseLoadOperation.hpp"

namespace tarvix::resources {

struct ResourceLoaderManager::State {
    std::string m_BaseDownloadingURL;                      // server folder of this platform, ending in '/'
    std::unique_ptr<VersionInfo> m_VersionInfo;            // the manifest; null before Initialize
    std::unique_ptr<DiskInfo> m_DiskInfo;                  // index of the cache folder; null when shut down
    std::unique_ptr<DiskInfo> m_ReadOnlyDiskInfo;          // index of the files shipped in the package
    std::unordered_map<std::string, bool> m_fileExistMap;  // cache file present, by MD5 name
    std::mutex m_fileExistLock;                            // guards m_fileExistMap while the scan runs
    std::thread m_fileExistThread;                         // the scan filling m_fileExistMap at start-up
    std::atomic<bool> _fillingFileExist{false};            // true while that scan runs
    std::optional<CacheListing> m_cacheListing;            // the start-up listing, until the scan takes it
    std::unordered_map<std::string, ResLoadRequest> m_LoadedResources;  // the registry, by MD5 name
    std::unordered_set<std::string> m_PeloadSet;  // preload downloads in flight; name kept for compatibility
    std::vector<core::Ref<BaseLoadOperation>> m_InProgressOperations;  // live operations, stepped each frame
    bool m_useCRCName = false;        // remote names carry the CRC ("|" URL prefix)
    bool bWatiForPlayerSure = false;  // loads paused; name kept for compatibility
    std::string _realCacheDataPath;   // cache folder in use, a fallback one included
    // Watched names and their sizes in bytes; name kept for compatibility.
    std::unordered_map<std::string, int64_t> WatcheFiles;
    std::unordered_set<std::string> WatchDownloadedFiles;  // watched names already counted as present
    int64_t WatchFileTotalSize = 0;                        // bytes of the watched names still missing
    int64_t WatchFileDownloadedSize = 0;                   // bytes of those that arrived since
    bool _checkCRC = false;                                // downloads must match the manifest's CRC
    std::unordered_set<std::string> m_badPackageFiles;     // packaged files that did not open
    std::unordered_set<std::string> m_fellBackNames;       // names that fell back from a bad file
};

}  // namespace tarvix::resources
