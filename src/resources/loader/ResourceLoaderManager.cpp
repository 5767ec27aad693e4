/*
 * Turns a resource name into a loaded object. The name is hashed to its MD5 form, looked up in the
 * manifest and started from the cache folder, the package or the download queue, in that order of
 * preference. Requests are counted in a shared registry, for the resource and for its
 * dependencies. Update steps the live operations; a finished one stores its result, starts a
 * further phase or falls back to the next source, and callers poll GetLoadedResource. The manifest
 * has to be loaded before ordinary requests succeed. State is shared through one static object, of
 * which the background thread changes only the existence map and its flag.
 */
#include "resources/loader/ResourceLoaderManager.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/engine/EngineLog.hpp"
#include "platform/native/common/DirectoryListing.hpp"
#include "platform/native/common/Easy.hpp"
#include "resources/common/LittleEndian.hpp"
#include "resources/loader/GameDefines.hpp"
#include "resources/loader/OperationPools.hpp"
#include "resources/loader/ResourceLoaderManagerState.hpp"
#include "resources/operations/DiskLoadOperations.hpp"
#include "resources/operations/WaitOperations.hpp"

namespace tarvix::resources {

using RLM = ResourceLoaderManager;

std::string RLM::VersionInfoName = "VersionInfo";
const std::string RLM::VersionInfoSaveName = "VersionInfo";
bool RLM::bUseCacheVersion = false;
std::function<void(const std::string&)> RLM::ErrorCallBack;
std::string RLM::m_Platform;
// Created during static initialisation, as the methods dereference it without a check. The
// manifest and the two disk indexes inside it may still be null, which is why the methods test
// those before use.
std::unique_ptr<RLM::State> RLM::state = std::make_unique<RLM::State>();

namespace {

// Replaces the first {0} and then the first {1}. The pattern must hold both: find returns npos for
// a missing one, and replace then throws std::out_of_range.
std::string Format(const char* pattern, const std::string& a, const std::string& b) {
    std::string text = pattern;
    text.replace(text.find("{0}"), 3, a);
    text.replace(text.find("{1}"), 3, b);
    return text;
}

// Byte order of two names in one call, where the arrays' own order compares char by char.
bool NameBefore(const std::array<char, 32>& a, const std::array<char, 32>& b) {
    return std::memcmp(a.data(), b.data(), a.size()) < 0;
}

// Lower-case hexadecimal without leading zeros or prefix, so 255 gives "ff" and 4096 gives "1000".
// RemoteName builds download names from it, so changing the format changes the names asked of the
// server.
std::string Hex(uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%x", value);
    return buffer;
}

}  // namespace

// Only errors reach the engine log; Info and Warning texts are dropped here.
void RLM::Log(LogType logType, const std::string& text) {
    if (logType == LogType::Error) engine::EngineLog::LogError("[AssetBundleManager] " + text);
}

std::string RLM::GetResMD5Name(const std::string& bundleName) { return native::Easy::MD5String(bundleName); }

bool RLM::IsInResource(const std::string& md5Name) {
    return state->m_VersionInfo && state->m_VersionInfo->GetResourceInfo(md5Name) != nullptr;
}

// Returns 0 both for a name the manifest does not list and while there is no manifest, so 0 alone
// does not prove that a resource is empty.
uint32_t RLM::GetResourceSizeMD5(const std::string& md5Name) {
    const ResourceInfo* info =
        state->m_VersionInfo ? state->m_VersionInfo->GetResourceInfo(md5Name) : nullptr;
    return info ? info->Size : 0;
}

// Before initialisation this logs an error but still returns the empty path, so callers must not
// build file names from it that early.
const std::string& RLM::GetRealCacheDataPath() {
    if (state->_realCacheDataPath.empty()) Log(LogType::Error, "Please init AssetBundleManager First");
    return state->_realCacheDataPath;
}

bool RLM::GetWatiForPlayerSure() { return state->bWatiForPlayerSure; }

// The two flags have to change together: the first makes Update return at once, the second is the
// downloader's own copy. Setting just one would leave the two halves in different states.
void RLM::SetWatiForPlayerSure(bool paused) {
    state->bWatiForPlayerSure = paused;
    Download::bWatiForPlayerSure = paused;
}

// The pointer leads into the registry itself. Do not keep it across an unload of that name, which
// erases the entry.
const ResLoadRequest* RLM::FindRequest(const std::string& md5Name) {
    auto it = state->m_LoadedResources.find(md5Name);
    return it == state->m_LoadedResources.end() ? nullptr : &it->second;
}

size_t RLM::LiveOperationCount() { return state->m_InProgressOperations.size(); }

bool RLM::IsVersionLoaded() { return state->m_VersionInfo && state->m_VersionInfo->IsLoaded(); }

// --- existence map ---

bool RLM::checkDiskFileExist(const std::string& md5Name) {
    // The map is shared with the fill thread only while the flag is set. Afterwards the main
    // thread has it to itself, and lookups skip the cost of the lock.
    std::unique_lock lock(state->m_fileExistLock, std::defer_lock);
    if (state->_fillingFileExist) lock.lock();
    if (auto it = state->m_fileExistMap.find(md5Name); it != state->m_fileExistMap.end()) return it->second;
    std::error_code ec;
    bool exists =
        std::filesystem::is_regular_file(std::filesystem::path(state->_realCacheDataPath) / md5Name, ec);
    // A negative answer is remembered too, and a failed test counts as "not there". A file that
    // appears later is therefore noticed only when addDiskInfo stores true for it.
    state->m_fileExistMap[md5Name] = exists;
    return exists;
}

void RLM::startFillFileExistInfo() {
    // A thread that has finished stays joinable until it is joined, so loading the manifest again
    // does not start a second fill.
    if (state->m_fileExistThread.joinable()) return;
    state->_fillingFileExist = true;
    // The thread holds the records through shared ownership and has its own copy of the path, so a
    // manifest replaced meanwhile does not pull the records away. The listing is moved out of the
    // state, which leaves nothing there for a second use.
    state->m_fileExistThread =
        std::thread([records = state->m_VersionInfo->SharedRecords(), dir = state->_realCacheDataPath,
                     listing = std::exchange(state->m_cacheListing, std::nullopt)]() mutable {
            auto start = std::chrono::steady_clock::now();
            // One listing of the cache directory, the start-up clean-up's when it ran, answers for
            // every name; changes since then are in the map already, which keeps them. When the
            // folder cannot be listed, the names stay out of the map and are tested when asked for.
            if (!listing) listing = ListCache(dir);
            if (listing) {
                // The order must be the one StoreExistence searches with; a binary search over
                // names sorted differently would miss files that are present.
                std::sort(listing->names.begin(), listing->names.end(), NameBefore);
                StoreExistence(*records, listing->names);
            }
            records.reset();
            double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            char text[64];
            std::snprintf(text, sizeof text, "[FFE] Completed in %.3fs", seconds);
            engine::EngineLog::Log(text);
            // The flag is cleared under the lock, after the last write to the map. A main-thread
            // call that is inside the map at that moment finishes first, and later calls can go
            // without locking.
            std::lock_guard lock(state->m_fileExistLock);
            state->_fillingFileExist = false;
        });
}

// Stores for each record not in the existence map yet whether `present` (sorted) holds its name,
// in batches, so that the main thread never waits long for the lock.
void RLM::StoreExistence(const std::vector<ResourceInfo>& records, const std::vector<CachedName>& present) {
    constexpr size_t kBatch = 1024;
    {
        // Room is made once, before the batches, so that no batch has to rehash a large map while
        // holding the lock. The sum is an upper bound, since names already in the map are counted
        // twice.
        std::lock_guard lock(state->m_fileExistLock);
        state->m_fileExistMap.reserve(state->m_fileExistMap.size() + records.size());
    }
    CachedName key;
    for (size_t at = 0; at < records.size(); at += kBatch) {
        // The lock is taken anew for each batch: 2500 records are stored as 1024, 1024 and 452,
        // and the main thread can get in between them.
        std::lock_guard lock(state->m_fileExistLock);
        for (size_t i = at; i < std::min(records.size(), at + kBatch); ++i) {
            // Names must be exactly 32 characters. The key is a fixed array reused from one record
            // to the next, so a shorter name would keep the tail of the one before it and a longer
            // one would not fit.
            const std::string_view name = records[i].Name;
            std::copy(name.begin(), name.end(), key.begin());
            // try_emplace leaves an existing entry alone. That matters because the listing may be
            // older than a change the main thread has already stored, such as a download that
            // finished in the meantime.
            state->m_fileExistMap.try_emplace(
                std::string(name), std::binary_search(present.begin(), present.end(), key, NameBefore));
        }
    }
}

// Records a file that has just arrived in the cache folder, in the index and in the existence map.
// Both are needed, because IsCurrentInCache asks for a matching record and an existing file.
// Without an index neither is updated.
void RLM::addDiskInfo(const std::string& md5Name, uint32_t crc) {
    if (!state->m_DiskInfo) return;
    state->m_DiskInfo->AddFile(md5Name, crc);
    std::unique_lock lock(state->m_fileExistLock, std::defer_lock);
    if (state->_fillingFileExist) lock.lock();
    state->m_fileExistMap[md5Name] = true;
}

// The index is asked first, so the file system is touched only for names whose recorded CRC
// matches. The existence test catches a record whose file has gone.
bool RLM::IsCurrentInCache(const std::string& md5Name, uint32_t crc) {
    return state->m_DiskInfo && state->m_DiskInfo->HasFile(md5Name, crc) && checkDiskFileExist(md5Name);
}

// The set of bad files is how FallBackFromBadFile rules out a package file that did not open: the
// package index still lists it, so it has to be excluded by name.
bool RLM::IsCurrentInPackage(const std::string& md5Name, uint32_t crc) {
    return state->m_ReadOnlyDiskInfo && state->m_ReadOnlyDiskInfo->HasFile(md5Name, crc) &&
           !state->m_badPackageFiles.count(md5Name);
}

// True only if the resource and every dependency are current in the cache or the package; one
// outdated dependency is enough for false. LoadBundleSync relies on this, as it can open local
// files but cannot wait for a download.
bool RLM::IsOnDisk(const std::string& md5Name) {
    if (!state->m_DiskInfo) {
        Log(LogType::Error, "state->m_DiskInfo not inited.");
        return false;
    }
    auto current = [](const std::string& name) {
        uint32_t crc = state->m_VersionInfo ? state->m_VersionInfo->GetResourceCRC(name) : 0;
        return IsCurrentInCache(name, crc) || IsCurrentInPackage(name, crc);
    };
    if (!current(md5Name)) return false;
    if (const auto* deps =
            state->m_VersionInfo ? state->m_VersionInfo->GetAllDependencies(md5Name) : nullptr) {
        for (std::string_view dep : *deps) {
            if (!current(std::string(dep))) return false;
        }
    }
    return true;
}

// --- requests ---

std::string RLM::RemoteName(const ResourceInfo& info) {
    return state->m_useCRCName ? info.Name + "_" + Hex(info.CRCValue) : info.Name;
}

std::string RLM::LoadResource(const std::string& resName, ResourceType type,
                              const core::Ref<DownloadNotify>& notify, bool isLoadingVersionInfo) {
    // The manifest is requested under its plain name, since it must be reachable before there is a
    // manifest to look anything up in. Other names are hashed first.
    std::string md5Name = resName;
    if (!isLoadingVersionInfo) {
        if (!state->m_VersionInfo) {
            Log(LogType::Error, "Please initialize state->m_VersionInfo first");
            return {};
        }
        md5Name = GetResMD5Name(resName);
    }
    // An empty result means that nothing was requested, and dependencies are then left alone.
    // Otherwise the returned MD5 name is what callers poll with; it says nothing yet about whether
    // loading succeeds.
    if (!LoadResourceInternal(md5Name, type, isLoadingVersionInfo, resName, notify)) return {};
    // Runs even when the resource was registered before, so each request adds one reference to
    // each dependency it can register. UnloadResourceInternal takes them back on the same terms.
    if (!isLoadingVersionInfo) LoadDependencies(md5Name, notify);
    return md5Name;
}

bool RLM::LoadResourceInternal(const std::string& md5Name, ResourceType type, bool isLoadingVersionInfo,
                               const std::string& orgName, const core::Ref<DownloadNotify>& notify) {
    auto existing = state->m_LoadedResources.find(md5Name);
    if (existing != state->m_LoadedResources.end()) {
        ++existing->second.m_ReferencedCount;
        // No error means that the resource is loaded or on its way, and the extra reference is all
        // this request needs. An entry with an error is cleared and started again below, keeping
        // its accumulated count.
        if (existing->second.m_ErrorString.empty()) return true;
        existing->second.m_ErrorString.clear();
    }
    // A new entry starts with the count of 1 from its default, which stands for this request. A
    // retried entry was already counted above, so it must not be registered or counted again.
    auto registerEntry = [&] {
        if (existing != state->m_LoadedResources.end()) return;
        ResLoadRequest entry;
        entry.m_MD5Name = md5Name;
        entry.m_RequestType = type;
        state->m_LoadedResources.emplace(md5Name, std::move(entry));
    };
    if (isLoadingVersionInfo) {
        if (bUseCacheVersion) {
            LoadVersionFromStreamingData();
        } else {
            // Nothing is known about the manifest's CRC or size before it has been read, so both
            // are passed as 0.
            Download::instance()->addToLoadQueue(VersionInfoName, VersionInfoSaveName, 0, nullptr, 0, false);
        }
        registerEntry();
        return true;
    }
    const ResourceInfo* info =
        state->m_VersionInfo ? state->m_VersionInfo->GetResourceInfo(md5Name) : nullptr;
    if (!info) {
        Log(LogType::Error, Format("Load {0} ({1}) file not exist", md5Name, orgName));
        // A retried entry keeps its earlier count; a new name registers nothing.
        if (existing != state->m_LoadedResources.end()) --existing->second.m_ReferencedCount;
        return false;
    }
    StartSource(md5Name, type, *info, notify);
    registerEntry();
    return true;
}

// Picks the first source that has the manifest's version and raises the notify's total by the
// bytes that source will report. FallBackFromBadFile calls it again after ruling a source out, so
// the choice must depend only on the current indexes and sets.
void RLM::StartSource(const std::string& md5Name, ResourceType type, const ResourceInfo& info,
                      const core::Ref<DownloadNotify>& notify) {
    if (IsCurrentInCache(md5Name, info.CRCValue)) {
        if (notify) notify->AddTotalBytes(info.Size);
        LoadResFromCacheData(type, md5Name, notify, info.Size);
    } else if (IsCurrentInPackage(md5Name, info.CRCValue)) {
        if (notify) notify->AddTotalBytes(info.Size);
        LoadResFromStreamingData(type, md5Name, notify, info.Size);
    } else {
        bool tookOver = false;
        bool queued = QueueDownload(info, notify, false, &tookOver);
        // A 1000-byte bundle that is newly queued adds 1000 here for the download and 1000 below
        // for the load from the cache, 2000 in total. If a running preload was taken over and
        // nothing was queued, only the second 1000 is added. Bytes files have no second phase.
        if (notify && queued) notify->AddTotalBytes(info.Size);
        // The cache load after the download is a second phase, also for a taken-over preload.
        if (notify && (queued || tookOver) && type != ResourceType::Bytes) notify->AddTotalBytes(info.Size);
    }
}

bool RLM::QueueDownload(const ResourceInfo& info, const core::Ref<DownloadNotify>& notify, bool preload,
                        bool* tookOver) {
    // ClearCRC is asked for before the download is queued, and its future travels with the
    // request, so the downloader can tell when the old record is gone. Without an index the future
    // is empty. The check carries the manifest's CRC even when CRC checking is off and the queue
    // argument is 0.
    ReplaceCheck check{info.CRCValue, state->m_DiskInfo ? state->m_DiskInfo->ClearCRC(info.Name)
                                                        : std::shared_future<bool>()};
    return Download::instance()->addToLoadQueue(RemoteName(info), info.Name,
                                                state->_checkCRC ? info.CRCValue : 0, notify, info.Size,
                                                preload, tookOver, std::move(check));
}

// Rules out the source that StartSource would choose now, then lets it choose again: a bad cache
// file leads to the package or a download, a bad package file to a download. False means that the
// caller has to report the failure.
bool RLM::FallBackFromBadFile(const std::string& md5Name, ResourceType type) {
    const ResourceInfo* info =
        state->m_VersionInfo ? state->m_VersionInfo->GetResourceInfo(md5Name) : nullptr;
    if (!info) return false;
    if (IsCurrentInCache(md5Name, info->CRCValue)) {
        // The index named a file that does not open: forget the record and the file.
        state->m_DiskInfo->AddFile(md5Name, 0);
        std::error_code ec;
        std::filesystem::remove(std::filesystem::path(state->_realCacheDataPath) / md5Name, ec);
        std::unique_lock lock(state->m_fileExistLock, std::defer_lock);
        if (state->_fillingFileExist) lock.lock();
        // Without this the map would go on answering true for the file just removed.
        state->m_fileExistMap[md5Name] = false;
    } else if (IsCurrentInPackage(md5Name, info->CRCValue)) {
        state->m_badPackageFiles.insert(md5Name);
    } else {
        return false;
    }
    // Once per name: when the next source's file does not open either (the server's own copy is
    // bad, say), the request fails instead of fetching it again and again.
    if (!state->m_fellBackNames.insert(md5Name).second) return false;
    // No notify is passed, so the bytes of this file are not added to the total a second time.
    StartSource(md5Name, type, *info, nullptr);
    return true;
}

void RLM::LoadDependencies(const std::string& md5Name, const core::Ref<DownloadNotify>& notify) {
    if (!state->m_VersionInfo) {
        Log(LogType::Error, "Please initialize VersionInfo");
        return;
    }
    if (const auto* deps = state->m_VersionInfo->GetAllDependencies(md5Name)) {
        for (std::string_view dep : *deps) {
            // A dependency that cannot be started is logged under the "|dep|" label and does not
            // stop the others. GetLoadedResource then returns null for the parent, as the
            // dependency has no entry.
            if (!dep.empty())
                LoadResourceInternal(std::string(dep), ResourceType::AssetBundle, false, "|dep|", notify);
        }
    }
}

void RLM::AddOperation(core::Ref<BaseLoadOperation> operation) {
    state->m_InProgressOperations.push_back(std::move(operation));
}

// Starts the read and returns; the result reaches the registry through ProcessFinishedOperation.
// Bundles are opened by plain path, while other files go through a read request that needs the
// file protocol in front.
void RLM::LoadResFromCacheData(ResourceType type, const std::string& md5Name,
                               const core::Ref<DownloadNotify>& notify, uint64_t totalSize) {
    std::string path = (std::filesystem::path(state->_realCacheDataPath) / md5Name).string();
    if (type == ResourceType::AssetBundle) {
        auto op = OperationPool<LoadABFromDiskOperation>::Get();
        op->OnInit(md5Name, engine::AssetBundle::LoadFromFileAsync(path), notify, totalSize);
        AddOperation(op);
    } else {
        auto op = OperationPool<LoadResFromDiskOperation>::Get();
        op->OnInit(md5Name, type, core::MakeRef<FileReadRequest>(GameDefines::GetFileProtocol() + path),
                   notify, totalSize);
        AddOperation(op);
    }
}

// Bundles are opened where they lie in the package. Other types are first copied to the cache
// folder, and ProcessFinishedOperation then starts the load from there.
void RLM::LoadResFromStreamingData(ResourceType type, const std::string& md5Name,
                                   const core::Ref<DownloadNotify>& notify, uint64_t totalSize) {
    std::string packaged = GameDefines::GetRealStreamingPathWithoutSlash() + "/Pkg/" + md5Name + ".bkg";
    if (type == ResourceType::AssetBundle) {
        auto op = OperationPool<LoadABFromDiskOperation>::Get();
        op->OnInit(md5Name, engine::AssetBundle::LoadFromFileAsync(packaged), notify, totalSize);
        AddOperation(op);
        return;
    }
    // Copying and loading are two phases with the same notify, and StartSource has counted only
    // one: a 1000-byte file comes to 2000 in total.
    if (notify) notify->AddTotalBytes(static_cast<int64_t>(totalSize));
    auto op = core::MakeRef<LoadResFromReadOnlyDiskOperation>();
    op->OnInit(md5Name, type, core::MakeRef<FileReadRequest>(GameDefines::GetStreamingProtocol() + packaged),
               notify, totalSize, state->_realCacheDataPath);
    // The copy replaces an older cached version only once its record is cleared on storage.
    if (state->m_DiskInfo) op->m_recordCleared = state->m_DiskInfo->ClearCRC(md5Name);
    AddOperation(op);
}

// Uses the same copy-then-load path as other packaged files, but with neither notify nor size. It
// registers no entry itself; LoadResourceInternal does so right after the call.
void RLM::LoadVersionFromStreamingData() {
    std::string packaged = GameDefines::GetStreamingProtocol() + GameDefines::GetRealStreamingPath() +
                           "/Pkg/" + VersionInfoSaveName;
    auto op = core::MakeRef<LoadResFromReadOnlyDiskOperation>();
    op->OnInit(VersionInfoSaveName, ResourceType::Bytes, core::MakeRef<FileReadRequest>(packaged), nullptr, 0,
               state->_realCacheDataPath);
    AddOperation(op);
}

void RLM::OnDownloadFinish(const std::shared_ptr<ReqInfo>& req) {
    const std::string& name = req->saveName;
    // Removed on success and failure alike, so the name does not go on counting as a pending
    // preload.
    state->m_PeloadSet.erase(name);
    auto entry = state->m_LoadedResources.find(name);
    if (req->isError) {
        // A failed preload is dropped: a later request or preload fetches the file again.
        if (req->isPreload) return;
        if (entry != state->m_LoadedResources.end()) {
            entry->second.m_ErrorString =
                "Failed downloading bundle " + name + " crcValue: " + std::to_string(req->crcValue);
        }
        if (ErrorCallBack) ErrorCallBack(name);
        return;
    }
    uint32_t manifestCrc = state->m_VersionInfo ? state->m_VersionInfo->GetResourceCRC(name) : 0;
    // The request's CRC is 0 when checking is off. The manifest's value is then recorded instead,
    // so that IsCurrentInCache can match the file at the next request.
    uint32_t recordCrc = req->crcValue != 0 ? req->crcValue : manifestCrc;
    if (req->isStartByPreload || state->WatcheFiles.count(name))
        addWatchDownloadedFile(name, static_cast<int64_t>(req->totalSize));
    bool isManifest = name == VersionInfoSaveName;
    if (entry != state->m_LoadedResources.end() && entry->second.m_RequestType == ResourceType::Bytes) {
        // Whoever asks for a bytes file needs it on disk, not in memory. An object that carries
        // just the name marks the entry as loaded, and no disk operation follows.
        entry->second.m_Resource = core::MakeRef<BaseLoadedResource>(name);
        if (!isManifest && state->m_VersionInfo && state->m_VersionInfo->GetResourceInfo(name))
            addDiskInfo(name, manifestCrc);
        return;
    }
    // Only a requested file goes on to the load phase. A pure preload ends with its record in the
    // index, ready for a later request to find in the cache.
    if (entry != state->m_LoadedResources.end() && !req->isPreload) {
        LoadResFromCacheData(entry->second.m_RequestType, name, req->notify, req->totalSize);
    }
    // The manifest is kept out of the index because it has no CRC of its own to be compared with.
    if (!isManifest) addDiskInfo(name, recordCrc);
}

// --- frame step ---

void RLM::Update() {
    if (state->bWatiForPlayerSure) return;
    // Each pass steps a taken-out batch, so the callbacks a finished operation reaches may add,
    // clear or step the live list; those appended meanwhile are stepped in this frame too.
    std::vector<core::Ref<BaseLoadOperation>> kept;
    // For example, a finished package copy adds a cache load to the live list, and the next pass
    // steps it in this same frame. Unfinished operations wait in the kept list, so none of them is
    // stepped twice.
    while (!state->m_InProgressOperations.empty()) {
        std::vector<core::Ref<BaseLoadOperation>> batch;
        batch.swap(state->m_InProgressOperations);
        for (core::Ref<BaseLoadOperation>& operation : batch) {
            // A released operation is not stepped again but still goes through the finishing code,
            // which disposes of what it may have produced.
            if (!operation->IsReleased && operation->Update()) {
                kept.push_back(std::move(operation));
                continue;
            }
            ProcessFinishedOperation(*operation);
        }
    }
    state->m_InProgressOperations = std::move(kept);
}

void RLM::ProcessFinishedOperation(BaseLoadOperation& operation) {
    auto* disk = dynamic_cast<BaseDiskLoadOperation*>(&operation);
    // Operations that only wait for a result have nothing to store, so dropping them from the live
    // list is enough.
    if (!disk) return;
    auto* copy = dynamic_cast<LoadResFromReadOnlyDiskOperation*>(disk);
    auto entry = state->m_LoadedResources.find(disk->Name);
    if (entry == state->m_LoadedResources.end()) {
        // Its request was released meanwhile: nobody will unload what it produced.
        if (disk->LoadedResource) disk->LoadedResource->OnUnload(true);
    } else if (disk->error.empty()) {
        // An operation without an error ends in one of two ways: it has a result, which completes
        // the entry, or it is a package copy, whose file is now in the cache and still has to be
        // loaded from there.
        if (disk->LoadedResource) {
            entry->second.m_Resource = disk->LoadedResource;
        } else if (copy) {
            if (copy->Name != VersionInfoSaveName) {
                addDiskInfo(copy->Name,
                            state->m_ReadOnlyDiskInfo ? state->m_ReadOnlyDiskInfo->GetCRC(copy->Name) : 0);
            }
            LoadResFromCacheData(copy->ResType(), copy->Name, core::Ref<DownloadNotify>(copy->GetNotify()),
                                 copy->GetTotalSize());
        }
    } else if (!copy && FallBackFromBadFile(disk->Name, entry->second.m_RequestType)) {
        Log(LogType::Error, disk->Name + " : " + disk->error + "; loading it from the next source");
    } else {
        std::string text = "Failed downloading bundle " + disk->Name + " : " + disk->error;
        Log(LogType::Error, text);
        entry->second.m_ErrorString = text;
        if (ErrorCallBack) ErrorCallBack(disk->Name);
    }
    // Pooled operations go back only now, after their name, error and result have been used above.
    // The extra reference keeps the object alive while it is released and handed to the pool.
    if (auto* ab = dynamic_cast<LoadABFromDiskOperation*>(disk)) {
        core::Ref<LoadABFromDiskOperation> keep(ab);
        ab->OnRelease();
        OperationPool<LoadABFromDiskOperation>::Put(keep);
    } else if (auto* res = dynamic_cast<LoadResFromDiskOperation*>(disk)) {
        core::Ref<LoadResFromDiskOperation> keep(res);
        res->OnRelease();
        OperationPool<LoadResFromDiskOperation>::Put(keep);
    }
}

// --- results and unloads ---

BaseLoadedResource* RLM::GetLoadedResource(const std::string& md5Name, std::string& error) {
    error.clear();
    auto entry = state->m_LoadedResources.find(md5Name);
    if (entry == state->m_LoadedResources.end()) return nullptr;
    if (!entry->second.m_ErrorString.empty() || !entry->second.m_Resource) {
        error = entry->second.m_ErrorString;
        return nullptr;
    }
    if (const auto* deps =
            state->m_VersionInfo ? state->m_VersionInfo->GetAllDependencies(md5Name) : nullptr) {
        for (std::string_view dep : *deps) {
            auto depEntry = state->m_LoadedResources.find(std::string(dep));
            if (depEntry == state->m_LoadedResources.end()) return nullptr;
            if (!depEntry->second.m_ErrorString.empty()) {
                error = depEntry->second.m_ErrorString;
                return nullptr;
            }
            if (!depEntry->second.m_Resource) return nullptr;
        }
    }
    return entry->second.m_Resource.get();
}

bool RLM::HasUnrequestedDependency(const std::string& md5Name) {
    auto entry = state->m_LoadedResources.find(md5Name);
    if (entry == state->m_LoadedResources.end() || !entry->second.m_Resource) return false;
    const auto* deps = state->m_VersionInfo ? state->m_VersionInfo->GetAllDependencies(md5Name) : nullptr;
    if (!deps) return false;
    return std::any_of(deps->begin(), deps->end(), [](std::string_view dep) {
        return !state->m_LoadedResources.count(std::string(dep));
    });
}

void RLM::UnloadResource(const std::string& resName, bool isThorough, int32_t refCount) {
    UnloadResourceInternal(GetResMD5Name(resName), isThorough, refCount);
}

void RLM::UnloadResourceMD5(const std::string& md5Name, bool isThorough, int32_t refCount) {
    UnloadResourceInternal(md5Name, isThorough, refCount);
}

// Removes the entry whatever its count. If its load is still running there is no resource to
// unload yet; ProcessFinishedOperation later finds no entry and unloads the product itself.
void RLM::UnloadEntry(const std::string& md5Name, bool isThorough) {
    auto entry = state->m_LoadedResources.find(md5Name);
    if (entry == state->m_LoadedResources.end()) return;
    if (entry->second.m_Resource) entry->second.m_Resource->OnUnload(isThorough);
    state->m_LoadedResources.erase(entry);
}

void RLM::UnloadResourceInternal(const std::string& md5Name, bool isThorough, int32_t refCount) {
    auto entry = state->m_LoadedResources.find(md5Name);
    if (entry == state->m_LoadedResources.end()) return;
    // Limits the release to the references that exist, and the dependencies lose the same number.
    // With a count of 2 and refCount 5, n is 2: the entry is unloaded and each dependency gives up
    // 2, not 5, which leaves references held through other bundles intact.
    int32_t n = std::min(entry->second.m_ReferencedCount, refCount);
    entry->second.m_ReferencedCount -= n;
    if (entry->second.m_ReferencedCount < 1) UnloadEntry(md5Name, isThorough);
    if (const auto* deps =
            state->m_VersionInfo ? state->m_VersionInfo->GetAllDependencies(md5Name) : nullptr) {
        for (std::string_view depView : *deps) {
            std::string dep(depView);
            auto depEntry = state->m_LoadedResources.find(dep);
            if (depEntry == state->m_LoadedResources.end()) continue;
            depEntry->second.m_ReferencedCount -= n;
            if (depEntry->second.m_ReferencedCount < 1) UnloadEntry(dep, isThorough);
        }
    }
}

// --- asynchronous and synchronous forms ---

core::Ref<JustLoadOperation> RLM::LoadBundleAsync(const std::string& assetBundleName) {
    std::string md5Name = LoadResource(assetBundleName, ResourceType::AssetBundle, nullptr);
    if (md5Name.empty()) return {};
    auto op = OperationPool<JustLoadOperation>::Get();
    op->OnInit(md5Name);
    AddOperation(op);
    return op;
}

void RLM::ReleaseLoadBundleAsyncOperation(const core::Ref<JustLoadOperation>& operation) {
    if (!operation) return;
    operation->OnRelease();
    OperationPool<JustLoadOperation>::Put(operation);
}

core::Ref<LoadAssetOperation> RLM::LoadAssetAsync(const std::string& assetBundleName,
                                                  const std::string& assetName,
                                                  std::optional<engine::AssetKind> kind) {
    std::string md5Name = LoadResource(assetBundleName, ResourceType::AssetBundle, nullptr);
    if (md5Name.empty()) return {};
    auto op = core::MakeRef<LoadAssetOperation>();
    op->OnInit(md5Name, assetName, kind);
    AddOperation(op);
    return op;
}

core::Ref<LoadFileOperation> RLM::LoadFileAsync(const std::string& filePath, ResourceType type) {
    std::string md5Name = LoadResource(filePath, type, nullptr);
    if (md5Name.empty()) return {};
    auto op = core::MakeRef<LoadFileOperation>();
    op->OnInit(filePath, md5Name, type);
    AddOperation(op);
    return op;
}

core::Ref<LoadLevelOperation> RLM::LoadLevelAsync(const std::string& assetBundleName,
                                                  const std::string& levelName, bool isAdditive,
                                                  const core::Ref<DownloadNotify>& notify) {
    std::string md5Name = LoadResource(assetBundleName, ResourceType::AssetBundle, notify);
    if (md5Name.empty()) return {};
    // A nominal 2 MiB stands for the scene phase, which has no file size of its own. With a cached
    // bundle of 1000000 bytes and no dependencies, the total becomes 3097152, so progress is not
    // complete when only the bundle is loaded.
    constexpr uint64_t kScenePhaseSize = 2097152;
    if (notify) notify->AddTotalBytes(kScenePhaseSize);
    auto op = core::MakeRef<LoadLevelOperation>();
    op->OnInit(md5Name, levelName, isAdditive, notify, kScenePhaseSize);
    AddOperation(op);
    return op;
}

// Opens one bundle from the cache or the package and registers it with a count of 1. The name must
// not be registered yet: emplace would keep the old entry and the new bundle would not be
// recorded. If it cannot be opened, the registry stays unchanged.
core::Ref<LoadedAssetBundle> RLM::_LoadBundleSync(const std::string& md5Name) {
    uint32_t crc = state->m_VersionInfo ? state->m_VersionInfo->GetResourceCRC(md5Name) : 0;
    core::Ref<engine::AssetBundle> bundle;
    if (IsCurrentInCache(md5Name, crc)) {
        bundle =
            engine::AssetBundle::LoadFromFile(std::filesystem::path(state->_realCacheDataPath) / md5Name);
    } else if (IsCurrentInPackage(md5Name, crc)) {
        bundle = engine::AssetBundle::LoadFromFile(GameDefines::GetRealStreamingPathWithoutSlash() + "/Pkg/" +
                                                   md5Name + ".bkg");
    }
    if (!bundle) return {};
    auto loaded = core::MakeRef<LoadedAssetBundle>(md5Name, bundle);
    ResLoadRequest entry;
    entry.m_MD5Name = md5Name;
    entry.m_Resource = loaded;
    state->m_LoadedResources.emplace(md5Name, std::move(entry));
    return loaded;
}

core::Ref<LoadedAssetBundle> RLM::LoadBundleSync(const std::string& assetBundleName) {
    std::string md5Name = GetResMD5Name(assetBundleName);
    if (!IsOnDisk(md5Name)) return {};
    std::vector<std::string> names{md5Name};
    if (const auto* deps = state->m_VersionInfo->GetAllDependencies(md5Name)) {
        for (std::string_view dep : *deps) names.emplace_back(dep);
    }
    for (const std::string& name : names) {
        auto entry = state->m_LoadedResources.find(name);
        // An entry without a resource is still loading or has failed. Neither can be waited for
        // here, so the call gives up before it has changed anything.
        if (entry != state->m_LoadedResources.end() && !entry->second.m_Resource) return {};
    }
    // Open everything that is not open yet first, so that a failed open registers and counts nothing.
    std::vector<std::string> opened;
    for (const std::string& name : names) {
        if (state->m_LoadedResources.count(name)) continue;
        if (!_LoadBundleSync(name)) {
            // Takes back the bundles opened by this call alone; those that were loaded before keep
            // their entries and counts.
            for (const std::string& undo : opened) UnloadEntry(undo, false);
            return {};
        }
        opened.push_back(name);
    }
    for (const std::string& name : names) {
        // Newly opened bundles already have the count of 1 from their registration. Only those
        // that were there before need one more, so every name ends up with exactly one reference
        // from this call.
        if (std::find(opened.begin(), opened.end(), name) == opened.end())
            ++state->m_LoadedResources[name].m_ReferencedCount;
    }
    BaseLoadedResource* resource = state->m_LoadedResources[md5Name].m_Resource.get();
    return core::Ref<LoadedAssetBundle>(dynamic_cast<LoadedAssetBundle*>(resource));
}

// --- manifest ---

core::Ref<LoadVersionInfoOperation> RLM::LoadVersionInfo() {
    LoadResource(VersionInfoSaveName, ResourceType::Bytes, nullptr, true);
    auto op = core::MakeRef<LoadVersionInfoOperation>();
    op->OnInit(VersionInfoSaveName);
    AddOperation(op);
    return op;
}

void RLM::OnLoadVersionInfo() {
    // When the data cannot be read, the current manifest stays in place, unlike after a failed
    // parse, which replaces it with an empty one.
    std::optional<std::vector<uint8_t>> data = native::Easy::GetPkgFileData(VersionInfoSaveName, false);
    if (!data) {
        Log(LogType::Error, "deco version failed!");
        return;
    }
    // A failed parse leaves the manifest empty, so that the retry starts clean.
    auto parsed = std::make_unique<VersionInfo>();
    // Parsing works on a separate object, so a half-filled manifest is never visible to the other
    // methods.
    try {
        parsed->Setup(std::move(*data));
    } catch (const std::exception& e) {
        Log(LogType::Error, std::string("deco version failed! ") + e.what());
        state->m_VersionInfo = std::make_unique<VersionInfo>();
        return;
    }
    state->m_VersionInfo = std::move(parsed);
    // Records of names that the manifest no longer lists would be read again at every start. An
    // empty manifest drops nothing.
    if (state->m_DiskInfo && state->m_VersionInfo->Count() > 0)
        state->m_DiskInfo->Compact([](std::string_view name) {
            // True keeps the record. Names that are not in MD5 form are kept as well, because the
            // manifest cannot tell whether they are still needed.
            return !IsMd5Name(name) || state->m_VersionInfo->GetResourceInfo(name) != nullptr;
        });
    // Must come after the new manifest is in place, since the fill takes its records from there.
    startFillFileExistInfo();
}

}  // namespace tarvix::resources
