// The start-up set, preloads and the watch list of the resource loader.
#include "platform/engine/EngineLog.hpp"
#include "resources/loader/ResourceLoaderManager.hpp"
#include "resources/loader/ResourceLoaderManagerState.hpp"
#include "resources/operations/WaitOperations.hpp"

namespace tarvix::resources {

using RLM = ResourceLoaderManager;

// Tells whether the cache holds the current copy of a name; the package is not considered. Without
// an index it logs and answers false, just as for a file that is absent.
bool RLM::IsOnLocalDisk(const std::string& md5Name, uint32_t crcValue) {
    if (!state->m_DiskInfo) {
        Log(LogType::Error, "m_DiskInfo not inited.");
        return false;
    }
    // A CRC of 0 means the caller gave none, so the manifest's value is used when there is a
    // manifest.
    if (crcValue == 0 && state->m_VersionInfo) crcValue = state->m_VersionInfo->GetResourceCRC(md5Name);
    return IsCurrentInCache(md5Name, crcValue);
}

// Starts loading the start-up files that are not yet local and returns an operation that waits for
// them. When nothing is needed, or there is no manifest or index, the caller still gets an
// operation, with an empty wait list.
core::Ref<LoadMainDepsOperation> RLM::LoadAllDeps(const core::Ref<DownloadNotify>& notify) {
    std::vector<std::string> waitFor;
    auto walk = [&](const std::vector<const ResourceInfo*>& list, bool withDeps) {
        for (const ResourceInfo* info : list) {
            if (IsOnLocalDisk(info->Name, info->CRCValue)) continue;
            // A current packaged copy is enough only while the cache index reports CRC 0 for the
            // name. With another CRC recorded there, the file is loaded even though the package
            // has it.
            if (IsCurrentInPackage(info->Name, info->CRCValue) && state->m_DiskInfo->GetCRC(info->Name) == 0)
                continue;
            bool registered = LoadResourceInternal(info->Name, ResourceType::Bytes, false, "|zip|", notify);
            if (registered && withDeps) LoadDependencies(info->Name, notify);
            // The name is waited for even if LoadResourceInternal returned false; that result
            // decides only about the dependencies.
            waitFor.push_back(info->Name);
        }
    };
    // The walk reads m_DiskInfo directly, so both pointers are checked before it starts.
    if (state->m_VersionInfo && state->m_DiskInfo) {
        walk(state->m_VersionInfo->GetBytesDeps(), false);
        walk(state->m_VersionInfo->GetLoadDeps(), true);
    }
    auto operation = core::MakeRef<LoadMainDepsOperation>();
    operation->OnInit(std::move(waitFor));
    AddOperation(operation);
    return operation;
}

int32_t RLM::PreloadSetCount() { return static_cast<int32_t>(state->m_PeloadSet.size()); }

bool RLM::PreloadResource(const std::string& resName, const core::Ref<DownloadNotify>& notify) {
    return PreloadResourceMD5(GetResMD5Name(resName), &resName, notify);
}

// Preloads a name and its listed dependencies, and returns true if SinglePreload did so for at
// least one of them. resName serves the log text alone and may be null.
bool RLM::PreloadResourceMD5(const std::string& md5Name, const std::string* resName,
                             const core::Ref<DownloadNotify>& notify) {
    bool queued = SinglePreload(md5Name, resName ? *resName : "|md5|", notify);
    if (!state->m_VersionInfo) {
        Log(LogType::Error, "Please initialize VersionInfo");
        return queued;
    }
    if (const auto* deps = state->m_VersionInfo->GetAllDependencies(md5Name)) {
        for (std::string_view dep : *deps) {
            // SinglePreload stands left of || on purpose: the other way round, the first true
            // would short-circuit and the remaining dependencies would not be preloaded.
            if (!dep.empty()) queued = SinglePreload(std::string(dep), "|dep|", notify) || queued;
        }
    }
    return queued;
}

// Returns true when the name was absent and has been handed to QueueDownload, and false when it is
// unknown, loaded, present or already in flight.
bool RLM::SinglePreload(const std::string& md5Name, const std::string& resName,
                        const core::Ref<DownloadNotify>& notify) {
    const ResourceInfo* info =
        state->m_VersionInfo ? state->m_VersionInfo->GetResourceInfo(md5Name) : nullptr;
    auto entry = state->m_LoadedResources.find(md5Name);
    // An entry with an error text does not count as registered, so a name whose load failed can be
    // preloaded again.
    bool registered = entry != state->m_LoadedResources.end() && entry->second.m_ErrorString.empty();
    bool inFlight = state->m_PeloadSet.count(md5Name) > 0;
    if (!registered && !inFlight) {
        if (!info) {
            Log(LogType::Error, "Preload " + md5Name + " (" + resName + ") file not exist");
            return false;
        }
        bool present =
            IsCurrentInCache(md5Name, info->CRCValue) || IsCurrentInPackage(md5Name, info->CRCValue);
        if (!present) {
            // While the name is in this set, a second preload of it takes the inFlight path and
            // queues nothing.
            state->m_PeloadSet.insert(md5Name);
            bool queued = QueueDownload(*info, notify, true);
            if (queued && notify) notify->AddTotalBytes(info->Size);
            return true;
        }
    }
    // Present or loaded names count at once; one still arriving counts when its download succeeds.
    bool loaded = registered && entry->second.m_Resource;
    // Checked here again because registered and in-flight names skip the block above.
    bool present =
        info && (IsCurrentInCache(md5Name, info->CRCValue) || IsCurrentInPackage(md5Name, info->CRCValue));
    if (info && (loaded || present)) addWatchDownloadedFile(md5Name, info->Size);
    return false;
}

// The set insertion guards the sum: a 500-byte file reported twice adds 500 once.
void RLM::addWatchDownloadedFile(const std::string& md5Name, int64_t size) {
    if (state->WatchDownloadedFiles.insert(md5Name).second) state->WatchFileDownloadedSize += size;
}

// Adds one name to the watch list. `added` stays false for a duplicate or a name the manifest
// lacks, which tells SetWatchFileList not to follow its dependencies.
void RLM::WatchName(const std::string& md5Name, bool& added) {
    added = false;
    if (state->WatcheFiles.count(md5Name)) return;
    const ResourceInfo* info =
        state->m_VersionInfo ? state->m_VersionInfo->GetResourceInfo(md5Name) : nullptr;
    if (!info) return;
    state->WatcheFiles.emplace(md5Name, info->Size);
    state->WatchFileTotalSize += info->Size;
    added = true;
    if (IsCurrentInCache(md5Name, info->CRCValue) || IsCurrentInPackage(md5Name, info->CRCValue)) {
        addWatchDownloadedFile(md5Name, info->Size);
    }
}

int64_t RLM::GetWatchFileTotalSize() { return state->WatchFileTotalSize; }

int64_t RLM::GetWatchFileDowloadedSize() { return state->WatchFileDownloadedSize; }

// Replaces the watch list with the given names and their dependencies, then restates the totals so
// that progress starts at zero.
void RLM::SetWatchFileList(const std::vector<std::string>& fileList) {
    state->WatcheFiles.clear();
    state->WatchDownloadedFiles.clear();
    state->WatchFileTotalSize = 0;
    state->WatchFileDownloadedSize = 0;
    for (const std::string& name : fileList) {
        bool added = false;
        WatchName(name, added);
        // Also protects the next line: `added` is true only if WatchName found the name in a
        // manifest, so m_VersionInfo is not null there.
        if (!added) continue;
        if (const auto* deps = state->m_VersionInfo->GetAllDependencies(name)) {
            for (std::string_view dep : *deps) {
                bool depAdded = false;
                if (!dep.empty()) WatchName(std::string(dep), depAdded);
            }
        }
    }
    // Files already present are taken out of the total. With sizes 100, 200 and 300 and the 200
    // present, 600 and 200 become 400 and 0. The subtraction must precede the reset, and
    // WatchDownloadedFiles keeps the present names so they are not counted later.
    state->WatchFileTotalSize -= state->WatchFileDownloadedSize;
    state->WatchFileDownloadedSize = 0;
}

}  // namespace tarvix::resources
