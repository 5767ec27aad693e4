// The loader's set-up, server address, platform folder and shutdown.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Trim.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/TextAsset.hpp"
#include "platform/native/common/DirectoryListing.hpp"
#include "platform/native/download/EasyDL.hpp"
#include "resources/common/LittleEndian.hpp"
#include "resources/loader/GameDefines.hpp"
#include "resources/loader/LoaderComponent.hpp"
#include "resources/loader/OperationPools.hpp"
#include "resources/loader/ResourceLoaderManager.hpp"
#include "resources/loader/ResourceLoaderManagerState.hpp"
#include "resources/loader/ResourceUnpackThreadMgr.hpp"
#include "resources/operations/DiskLoadOperations.hpp"
#include "resources/operations/WaitOperations.hpp"

namespace tarvix::resources {

using RLM = ResourceLoaderManager;

namespace {

namespace fs = std::filesystem;

// Numbered fallback folders tried after the cache folder itself before giving up.
constexpr int kCacheFolderFallbacks = 10;
constexpr int kDownloaders = 10;
constexpr int kRetries = 10;
constexpr int kConcurrentPreloads = 2;

#ifdef TARVIX_DEVELOPMENT_MODE
// A missing or irregular file gives nullopt, while an existing empty one gives an empty string, so
// the caller can tell "no override" from "override with nothing in it".
std::optional<std::string> ReadWholeFile(const fs::path& path) {
    std::error_code ec;
    // The error_code overload makes a failed status check count as "not a regular file" instead of
    // throwing.
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
#endif

// "{name}.part{n}" of a download, "{name}.part-copy" of a copy, "{name}.part" of an unpack.
bool IsTemporaryName(std::string_view name) {
    // Searching from the right lets the last ".part" decide: "a.part.part3" is judged by its "3".
    // A name that starts with its last ".part" has no target in front of it and is not treated as
    // temporary.
    const size_t at = name.rfind(".part");
    if (at == std::string_view::npos || at == 0) return false;
    // 5 is the length of ".part". "abc.part12" leaves "12" and matches, "abc.part" leaves an empty
    // rest, which all_of accepts, and "abc.partial" leaves "ial" and is refused.
    const std::string_view rest = name.substr(at + 5);
    return rest == "-copy" ||
           std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Sorts the folder's files into MD5-named cache files and temporary leftovers. A name that fits
// neither group is dropped from the listing, so CleanCacheFolder does not delete it. nullopt means
// the folder could not be listed, which differs from a listing with two empty lists.
std::optional<RLM::CacheListing> RLM::ListCache(const std::string& cacheDirectory) {
    CacheListing listing;
    auto found = [&](std::string_view name, const std::error_code& typeError) {
        if (typeError)
            Log(LogType::Error, typeError.message());
        else if (IsMd5Name(name))
            std::copy(name.begin(), name.end(), listing.names.emplace_back().begin());
        else if (IsTemporaryName(name))
            listing.temporary.emplace_back(name);
    };
    std::error_code listError;
    if (!native::ForEachRegularFile(cacheDirectory, found, listError)) {
        Log(LogType::Error, listError.message());
        return std::nullopt;
    }
    return listing;
}

// Removes the temporary files that a run killed mid-write left beside their targets and keeps the
// listing for the existence scan. The caller holds the cache index open, so no other run writes
// into the folder.
void RLM::CleanCacheFolder() {
    // Stored in the state even when it is nullopt, which replaces a listing from an earlier
    // Initialize.
    state->m_cacheListing = ListCache(state->_realCacheDataPath);
    if (!state->m_cacheListing) return;
    for (const std::string& name : state->m_cacheListing->temporary) {
        // With an error_code a file that cannot be removed does not throw, and the loop goes on to
        // the remaining names.
        std::error_code removeError;
        fs::remove(fs::path(state->_realCacheDataPath) / name, removeError);
    }
}

namespace {

// The static is built on the first call and handed out by reference, so Initialize and
// ResetForTests can replace the object it holds.
core::Ref<engine::GameObject>& LoaderObject() {
    static core::Ref<engine::GameObject> object;
    return object;
}

}  // namespace

// An m_Platform override wins over the built-in name. The result shapes both the download URL and
// the cache folder, so an override has to be set before either is built.
std::string RLM::GetPlatform() { return !m_Platform.empty() ? m_Platform : GameDefines::GetPlatformName(); }

const std::string& RLM::BaseDownloadingURL() { return state->m_BaseDownloadingURL; }

bool RLM::CheckCRC() { return state->_checkCRC; }

void RLM::SetCheckCRC(bool isOn) { state->_checkCRC = isOn; }

// Builds the platform's download folder from a base address. With platform "P", "base" becomes
// "base/_P/", and "|base" becomes "base/_P/_Hash/" and also switches on m_useCRCName.
void RLM::SetSourceAssetBundleURL(std::string absolutePath) {
    if (!absolutePath.empty() && absolutePath.front() == '|') {
        absolutePath.erase(0, 1);
        state->m_useCRCName = true;
    }
    // The empty test has to come first because back() on an empty string is undefined.
    if (absolutePath.empty() || absolutePath.back() != '/') absolutePath += '/';
    state->m_BaseDownloadingURL =
        absolutePath + "_" + GetPlatform() + (state->m_useCRCName ? "/_Hash/" : "/");
}

void RLM::SetDevelopmentAssetBundleServer() {
    std::optional<std::string> address;
#ifdef TARVIX_DEVELOPMENT_MODE
    // Working-directory overrides: development builds only, where a planted file cannot redirect a
    // shipped client.
    if (std::optional<std::string> platform = ReadWholeFile("Platform.txt")) m_Platform = *platform;
    // Read after Platform.txt, because SetSourceAssetBundleURL below puts GetPlatform() into the
    // URL.
    address = ReadWholeFile("AssetBundleServerURL.txt");
#endif
    // The text asset is consulted only when no override file supplied an address.
    if (!address) {
        core::Ref<engine::TextAsset> text =
            engine::Resources::Load<engine::TextAsset>("AssetBundleServerURL");
        if (!text) {
            Log(LogType::Error, "AssetBundleServer URL could not be found.");
            return;
        }
        address = std::string(core::Trim(text->Text()));
    }
    // SetSourceAssetBundleURL would turn an empty address into a path starting with "/", so it is
    // refused here and the previous base URL stays in place.
    if (address->empty()) {
        Log(LogType::Error, "AssetBundleServer URL could not be found.");
        return;
    }
    SetSourceAssetBundleURL(*address);
}

// Tries the folder itself and then numbered siblings until an index opens: for base "data/P" that
// is "data/P", then "data/P0" up to "data/P9". Returns false when each of them fails, with the
// path left at the base.
bool RLM::OpenCacheIndex() {
    const std::string base = state->_realCacheDataPath;
    if (state->m_DiskInfo->Setup((fs::path(base) / "DiskInfo").string())) return true;
    for (int i = 0; i < kCacheFolderFallbacks; ++i) {
        std::string candidate = base + std::to_string(i);
        if (state->m_DiskInfo->Setup((fs::path(candidate) / "DiskInfo").string())) {
            // Later steps read the folder from the state, so the fallback must be recorded here or
            // clean-up and downloads would work on a folder whose index is not open.
            state->_realCacheDataPath = candidate;
            return true;
        }
    }
    Log(LogType::Error, "no cache folder could be opened: " + base + " and " + base + "0 to " + base +
                            std::to_string(kCacheFolderFallbacks - 1) + " all failed");
    return false;
}

// Reads the index of packaged files and blocks the calling thread until the request is done. A
// failure is just logged, and start-up continues with m_ReadOnlyDiskInfo as it was constructed.
void RLM::LoadPackageIndex() {
    std::string url =
        GameDefines::GetStreamingProtocol() + GameDefines::GetRealStreamingPath() + "/Pkg/DiskInfo";
    FileReadRequest request(url);
    while (!request.IsDone()) std::this_thread::yield();
    if (request.Error().empty()) {
        state->m_ReadOnlyDiskInfo->Setup(std::span<const uint8_t>(request.Data()));
        engine::EngineLog::Log("Load read only disk success");
    } else {
        engine::EngineLog::Log("Load read only disk failed " + request.Error());
    }
}

// Brings the loader up in a fixed order: index objects, cache folder, package index, native cache
// path, frame component, downloader, manifest. The download URL must be set beforehand, because
// its current value is passed to the downloader.
core::Ref<LoadVersionInfoOperation> RLM::Initialize() {
    engine::EngineLog::Log(" LoadVersionInfoOperation Initialize ");
    ResourceUnpackThreadMgr::Start();
    // These objects must exist before OpenCacheIndex and LoadPackageIndex, which call through them
    // without a null check.
    state->m_DiskInfo = std::make_unique<DiskInfo>();
    state->m_VersionInfo = std::make_unique<VersionInfo>();
    state->m_ReadOnlyDiskInfo = std::make_unique<DiskInfo>();
    state->_realCacheDataPath =
        (fs::path(engine::Application::PersistentDataPath()) / GetPlatform()).string();
    bool cacheOpen = OpenCacheIndex();
    // Runs before the downloader is initialised, so the ".part" files removed are those of earlier
    // runs and not of downloads started below.
    if (cacheOpen) CleanCacheFolder();
    LoadPackageIndex();
    engine::EngineLog::Log(" diskInfo load done ");
    engine::EngineLog::Log("init cache path " + state->_realCacheDataPath);
    // Must follow OpenCacheIndex, which may have moved the path to a numbered fallback.
    Easy_SetCachePath(state->_realCacheDataPath.c_str());
    // A repeated Initialize reuses a loader object that is still alive, so a second
    // LoaderComponent is not added.
    if (!engine::EngineObject::IsAlive(LoaderObject().get())) {
        LoaderObject() = core::MakeRef<engine::GameObject>("AssetBundleManager");
        engine::EngineObject::DontDestroyOnLoad(LoaderObject().get());
        LoaderObject()->AddComponent<LoaderComponent>();
    }
    Download::instance()->Init(state->m_BaseDownloadingURL, kDownloaders, kRetries, OnDownloadFinish,
                               kConcurrentPreloads, state->_realCacheDataPath);
    if (!cacheOpen) {
        // Without a cache nothing can be stored: the manifest load ends at once with the reason.
        auto failed = core::MakeRef<LoadVersionInfoOperation>();
        // The operation is handed back already finished and carrying its error, so a caller that
        // polls it needs no separate path for a missing cache.
        failed->OnInit(VersionInfoSaveName);
        failed->m_DownloadingError = "the resource cache could not be opened";
        failed->isFinish = true;
        return failed;
    }
    core::Ref<LoadVersionInfoOperation> operation = LoadVersionInfo();
    return operation;
}

// Can be called repeatedly, since the index is checked for null and each thread for joinable.
// After it m_DiskInfo is null, and IsOnLocalDisk answers false until the next Initialize.
void RLM::Destory() {
    if (state->m_DiskInfo) {
        state->m_DiskInfo->Destory();
        state->m_DiskInfo.reset();
    }
    ResourceUnpackThreadMgr::Release();
    Download::Dispose();
    // The scan touches only the existence map; joining it keeps it from outliving the loader.
    if (state->m_fileExistThread.joinable()) state->m_fileExistThread.join();
    // Returns because Release above has set the quit flag; an unpack already running is waited
    // for.
    ResourceUnpackThreadMgr::Join();
}

void RLM::ResetForTests() {
    // Must come before the state is replaced: destroying a State whose scan thread is still
    // joinable would terminate the process.
    Destory();
    if (engine::EngineObject::IsAlive(LoaderObject().get()))
        engine::EngineObject::DestroyImmediate(LoaderObject().get());
    LoaderObject() = core::Ref<engine::GameObject>();
    // These are static members outside State, so the fresh State below does not reset them.
    VersionInfoName = "VersionInfo";
    bUseCacheVersion = false;
    ErrorCallBack = nullptr;
    m_Platform.clear();
    state = std::make_unique<State>();
    SetWatiForPlayerSure(false);
    Easy_SetCachePath("");
    // The operation pools also live outside State and have to be emptied separately.
    OperationPool<JustLoadOperation>::Clear();
    OperationPool<LoadABFromDiskOperation>::Clear();
    OperationPool<LoadResFromDiskOperation>::Clear();
}

}  // namespace tarvix::resources
