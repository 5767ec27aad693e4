// The start-up set, preloads and the watch list of the resource loader.
#include "platform/engine/EngineLog.hpp"
#include "resources/loader/ResourceLoaderManager.hpp"
#include "resources/operations/WaitOperations.hpp"

namespace tarvix::resources {

using RLM = ResourceLoaderManager;

// Answers for the cache folder alone, so a file that exists just in the package gives false. A
// null index is logged and also gives false.
bool RLM::IsOnLocalDisk(const std::string& md5Name, uint32_t crcValue) {
    if (!m_DiskInfo) {
        Log(LogType::Error, "m_DiskInfo not inited.");
        return false;
    }
    // 0 stands for "no CRC given" and is replaced by the manifest's value; a non-zero argument is
    // used as it is.
    if (crcValue == 0 && m_VersionInfo) crcValue = m_VersionInfo->GetResourceCRC(md5Name);
    return IsCurrentInCache(md5Name, crcValue);
}

// Walks the manifest's two start-up lists, requests what is not local and collects the requested
// names for the returned operation. The result is non-null even if nothing had to be requested.
core::Ref<LoadMainDepsOperation> RLM::LoadAllDeps(const core::Ref<DownloadNotify>& notify) {
    std::vector<std::string> waitFor;
    // `withDeps` separates the lists: entries of the bytes list are loaded alone, those of the
    // load list together with their dependencies.
    auto walk = [&](const std::vector<const ResourceInfo*>& list, bool withDeps) {
        for (const ResourceInfo* info : list) {
            if (IsOnLocalDisk(info->Name, info->CRCValue)) continue;
            // The packaged copy satisfies the walk only if the cache index has CRC 0 for this
            // name; otherwise the load is requested despite the package.
            if (IsCurrentInPackage(info->Name, info->CRCValue) && m_DiskInfo->GetCRC(info->Name) == 0)
                continue;
            bool registered = LoadResourceInternal(info->Name, ResourceType::Bytes, false, "|zip|", notify);
            if (registered && withDeps) LoadDependencies(info->Name, notify);
            waitFor.push_back(info->Name);
        }
    };
    // Without a manifest there are no lists, and without the index the lambda's GetCRC call would
    // dereference null.
    if (m_VersionInfo && m_DiskInfo) {
        walk(m_VersionInfo->GetBytesDeps(), false);
        walk(m_VersionInfo->GetLoadDeps(), true);
    }
    auto operation = core::MakeRef<LoadMainDepsOperation>();
    operation->OnInit(std::move(waitFor));
    AddOperation(operation);
    return operation;
}

bool RLM::PreloadResource(const std::string& resName, const core::Ref<DownloadNotify>& notify) {
    return PreloadResourceMD5(GetResMD5Name(resName), &resName, notify);
}

// Handles the name first and its dependencies after it. The result is true as soon as one of these
// calls returned true, and a null resName is logged as "|md5|".
bool RLM::PreloadResourceMD5(const std::string& md5Name, const std::string* resName,
                             const core::Ref<DownloadNotify>& notify) {
    bool queued = SinglePreload(md5Name, resName ? *resName : "|md5|", notify);
    // SinglePreload copes with a missing manifest, but the dependency lookup below would
    // dereference it.
    if (!m_VersionInfo) {
        Log(LogType::Error, "Please initialize VersionInfo");
        return queued;
    }
    if (const auto* deps = m_VersionInfo->GetAllDependencies(md5Name)) {
        for (std::string_view dep : *deps) {
            // The call must stay in front of `|| queued`, so that it runs for each non-empty
            // dependency even after an earlier one returned true.
            if (!dep.empty()) queued = SinglePreload(std::string(dep), "|dep|", notify) || queued;
        }
    }
    return queued;
}

// Decides between three outcomes: an unknown name is logged, an absent one goes to QueueDownload,
// and one that is loaded or present is credited to the watch progress. Only the second returns
// true.
bool RLM::SinglePreload(const std::string& md5Name, const std::string& resName,
                        const core::Ref<DownloadNotify>& notify) {
    const ResourceInfo* info = m_VersionInfo ? m_VersionInfo->GetResourceInfo(md5Name) : nullptr;
    auto entry = m_LoadedResources.find(md5Name);
    // A registry entry that holds an error is treated as not registered, which allows a retry.
    bool registered = entry != m_LoadedResources.end() && entry->second.m_ErrorString.empty();
    bool inFlight = m_PeloadSet.count(md5Name) > 0;
    if (!registered && !inFlight) {
        if (!info) {
            Log(LogType::Error, "Preload " + md5Name + " (" + resName + ") file not exist");
            return false;
        }
        bool present =
            IsCurrentInCache(md5Name, info->CRCValue) || IsCurrentInPackage(md5Name, info->CRCValue);
        if (!present) {
            m_PeloadSet.insert(md5Name);
            bool queued = QueueDownload(*info, notify, true);
            // The notifier's total grows only if QueueDownload returned true, and only if a
            // notifier was passed.
            if (queued && notify) notify->AddTotalBytes(info->Size);
            return true;
        }
    }
    // Present or loaded names count at once; one still arriving counts when its download succeeds.
    bool loaded = registered && entry->second.m_Resource;
    // The earlier `present` exists only inside the block above, and names already registered or in
    // flight never computed it.
    bool present =
        info && (IsCurrentInCache(md5Name, info->CRCValue) || IsCurrentInPackage(md5Name, info->CRCValue));
    if (info && (loaded || present)) addWatchDownloadedFile(md5Name, info->Size);
    return false;
}

void RLM::addWatchDownloadedFile(const std::string& md5Name, int64_t size) {
    // insert().second is true for a new name only, so repeated reports leave the byte count
    // unchanged.
    if (WatchDownloadedFiles.insert(md5Name).second) WatchFileDownloadedSize += size;
}

// Records a name with its manifest size, once. Unknown names and duplicates leave the totals alone
// and `added` false.
void RLM::WatchName(const std::string& md5Name, bool& added) {
    added = false;
    if (WatcheFiles.count(md5Name)) return;
    const ResourceInfo* info = m_VersionInfo ? m_VersionInfo->GetResourceInfo(md5Name) : nullptr;
    if (!info) return;
    WatcheFiles.emplace(md5Name, info->Size);
    WatchFileTotalSize += info->Size;
    added = true;
    // A file that is already there is credited at once; SetWatchFileList later subtracts this
    // credit from the total.
    if (IsCurrentInCache(md5Name, info->CRCValue) || IsCurrentInPackage(md5Name, info->CRCValue)) {
        addWatchDownloadedFile(md5Name, info->Size);
    }
}

// Starts a new watch from scratch, so the sets and both sums are cleared before the first
// WatchName call.
void RLM::SetWatchFileList(const std::vector<std::string>& fileList) {
    WatcheFiles.clear();
    WatchDownloadedFiles.clear();
    WatchFileTotalSize = 0;
    WatchFileDownloadedSize = 0;
    for (const std::string& name : fileList) {
        bool added = false;
        WatchName(name, added);
        // Skipping names that were not added also ensures a manifest exists for the dependency
        // lookup that follows.
        if (!added) continue;
        if (const auto* deps = m_VersionInfo->GetAllDependencies(name)) {
            for (std::string_view dep : *deps) {
                bool depAdded = false;
                if (!dep.empty()) WatchName(std::string(dep), depAdded);
            }
        }
    }
    // Turns the total into bytes still missing. If 900 bytes are watched and 250 are present, the
    // total becomes 650 and the downloaded count restarts at 0; zeroing first would leave 900.
    WatchFileTotalSize -= WatchFileDownloadedSize;
    WatchFileDownloadedSize = 0;
}

}  // namespace tarvix::resources
