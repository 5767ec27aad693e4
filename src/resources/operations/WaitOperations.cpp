/*
 * Waits, step by step, for resources that the loader's registry fills in. Update asks
 * ResourceLoaderManager for one or more entries by name: a null entry with no error text means
 * still loading, an error text ends the wait, and a loaded entry is kept, handed back or used to
 * start an asset or scene load. Update returns true while it wants another step. IsDone is asked
 * separately and also turns true on a recorded failure, so callers must look at the result to tell
 * success from failure. OnInit has to come first, because the steps read the names it stores.
 */
#include "resources/operations/WaitOperations.hpp"

#include <algorithm>

#include "platform/core/Type.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/SceneManager.hpp"
#include "resources/loader/ResourceLoaderManager.hpp"

namespace tarvix::resources {

TARVIX_DEFINE_TYPE(JustLoadOperation, "Tarvix.JustLoadOperation", BaseLoadOperation)
TARVIX_DEFINE_TYPE(LoadAssetOperation, "Tarvix.LoadAssetOperation", BaseLoadAssetOperation)
TARVIX_DEFINE_TYPE(LoadFileOperation, "Tarvix.LoadFileOperation", BaseLoadOperation)
TARVIX_DEFINE_TYPE(LoadLevelOperation, "Tarvix.LoadLevelOperation", BaseLoadOperation)
TARVIX_DEFINE_TYPE(LoadVersionInfoOperation, "Tarvix.LoadVersionInfoOperation", BaseLoadOperation)
TARVIX_DEFINE_TYPE(LoadMainDepsOperation, "Tarvix.LoadMainDepsOperation", BaseLoadOperation)

namespace {

// Logs a failure each time a waiter finds it, as the waiters report.
bool LogFailure(const std::string& error) {
    // The result doubles as the "ended by failure" answer that the IsDone methods return or
    // combine with their own state. An empty text must therefore give false, or a wait would end
    // before anything is loaded.
    if (error.empty()) return false;
    engine::EngineLog::LogError(error);
    return true;
}

// Null stands for both a missing entry and an entry of another type; a caller that must tell them
// apart tests the entry itself first. The type test has to precede the static_cast, which checks
// nothing at run time.
LoadedAssetBundle* AsBundle(BaseLoadedResource* resource) {
    return resource && resource->GetType().Is(LoadedAssetBundle::StaticType())
               ? static_cast<LoadedAssetBundle*>(resource)
               : nullptr;
}

}  // namespace

void JustLoadOperation::OnInit(const std::string& md5Name) {
    BaseLoadOperation::OnInit(md5Name);
    // IsDone reads both the flag and the error, so a value left from an earlier use would end the
    // new wait at once.
    isDone = false;
    m_DownloadingError.clear();
}

bool JustLoadOperation::Update() {
    BaseLoadedResource* resource = ResourceLoaderManager::GetLoadedResource(Name, m_DownloadingError);
    // No entry yet: true keeps the steps coming while the error is empty, false ends them once the
    // registry has given an error.
    if (!resource) return m_DownloadingError.empty();
    if (!AsBundle(resource)) {
        m_DownloadingError = "resource is not a LoadedAssetBundle " + Name;
        return false;
    }
    // Stored before the flag is set, so whoever sees isDone also finds the bundle in
    // LoadedResource.
    LoadedResource = core::Ref<BaseLoadedResource>(resource);
    isDone = true;
    return false;
}

bool JustLoadOperation::IsDone() { return LogFailure(m_DownloadingError) || isDone; }

void JustLoadOperation::OnRelease() {
    BaseLoadOperation::OnRelease();
    m_DownloadingError.clear();
    isDone = false;
}

void LoadAssetOperation::OnInit(const std::string& md5Name, const std::string& assetName,
                                std::optional<engine::AssetKind> type) {
    BaseLoadOperation::OnInit(md5Name);
    m_AssetName = assetName;
    m_Type = type;
}

bool LoadAssetOperation::Update() {
    // Keeps a started request from being started again; from then on IsDone does the polling.
    if (m_Request) return false;
    BaseLoadedResource* resource = ResourceLoaderManager::GetLoadedResource(Name, m_DownloadingError);
    if (!resource) return m_DownloadingError.empty();
    LoadedAssetBundle* bundle = AsBundle(resource);
    if (!bundle) {
        m_DownloadingError = "resource is not a LoadedAssetBundle " + Name;
        engine::EngineLog::LogError(m_DownloadingError);
        return false;
    }
    // The bundle is only the first half of the wait. Update returns false as soon as the request
    // exists, although the asset may still be loading, so its result is no sign of completion.
    m_Request = bundle->m_AssetBundle->LoadAssetAsync(m_AssetName, m_Type);
    return false;
}

bool LoadAssetOperation::IsDone() {
    // Once a request exists it alone decides; the error text matters only when the wait for the
    // bundle failed.
    if (m_Request) return m_Request->Poll();
    return LogFailure(m_DownloadingError);
}

void LoadFileOperation::OnInit(const std::string& filePath, const std::string& md5Name, ResourceType type) {
    BaseLoadOperation::OnInit(md5Name);
    m_FilePath = filePath;
    m_Type = type;
}

bool LoadFileOperation::Update() {
    BaseLoadedResource* resource = ResourceLoaderManager::GetLoadedResource(Name, m_DownloadingError);
    if (!resource) return m_DownloadingError.empty();
    if (!resource->GetType().Is(LoadedCustomResource::StaticType())) {
        m_DownloadingError = "resource is not a LoadedCustomResource " + Name;
        engine::EngineLog::LogError(m_DownloadingError);
        return false;
    }
    // Kept in a Ref of the operation's own; IsDone turns true through it.
    m_Object = static_cast<LoadedCustomResource*>(resource)->m_Resource;
    return false;
}

bool LoadFileOperation::IsDone() { return LogFailure(m_DownloadingError) || m_Object; }

void LoadLevelOperation::OnInit(const std::string& md5Name, const std::string& levelName, bool isAdditive,
                                core::Ref<DownloadNotify> notify, uint64_t totalSize) {
    BaseLoadOperation::OnInit(md5Name);
    m_LevelName = levelName;
    m_IsAdditive = isAdditive;
    m_Notify = std::move(notify);
    m_TotalSize = totalSize;
    m_lastProgress = 0;
}

bool LoadLevelOperation::Update() {
    if (!m_Request) {
        // After a recorded error the registry is not asked again.
        if (!m_DownloadingError.empty()) return false;
        BaseLoadedResource* resource = ResourceLoaderManager::GetLoadedResource(Name, m_DownloadingError);
        LoadedAssetBundle* bundle = AsBundle(resource);
        if (!bundle) return m_DownloadingError.empty();
        auto scenes = bundle->m_AssetBundle->GetAllScenePaths();
        // The name must equal one of the bundle's scene paths exactly. A wrong name becomes a
        // reported error here, before a scene load is started.
        if (std::find(scenes.begin(), scenes.end(), m_LevelName) == scenes.end()) {
            m_DownloadingError = "scene " + m_LevelName + " is not in bundle " + Name;
            return false;
        }
        // The operation takes its reference on the bundle before the scene load that reads from it
        // begins.
        LoadedResource = core::Ref<BaseLoadedResource>(resource);
        m_Request = engine::SceneManager::LoadSceneAsync(
            m_LevelName, m_IsAdditive ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single);
        return true;
    }
    // The scene phase reports all of its size, also when it ended between two steps.
    ReportProgress(m_Notify.get(), m_Request->Progress(), m_lastProgress, m_TotalSize);
    // Stays true until the scene load is done, so progress is reported on each step of that phase,
    // the last one included.
    return !m_Request->IsDone();
}

bool LoadLevelOperation::IsDone() {
    if (m_Request) return m_Request->IsDone();
    return LogFailure(m_DownloadingError);
}

// Covers the scene phase only: the result stays 0 for as long as the bundle is awaited, however
// much of it has arrived.
float LoadLevelOperation::GetProgress() const {
    if (!m_Request) return 0;
    if (m_Request->IsDone()) return 1;
    return m_DownloadingError.empty() ? m_Request->Progress() : 0;
}

void LoadVersionInfoOperation::OnInit(const std::string& name) {
    BaseLoadOperation::OnInit(name);
    m_ResType = ResourceType::Bytes;
    m_DownloadingError.clear();
    isFinish = false;
}

bool LoadVersionInfoOperation::Update() {
    BaseLoadedResource* resource = ResourceLoaderManager::GetLoadedResource(Name, m_DownloadingError);
    if (resource) {
        // The entry was only tested against null and is not read below, so it can be given back
        // before OnLoadVersionInfo runs.
        ResourceLoaderManager::UnloadResourceMD5(Name, false, 1);
        ResourceLoaderManager::OnLoadVersionInfo();
        isFinish = true;
        return false;
    }
    if (m_DownloadingError.empty()) return true;
    isFinish = true;
    return false;
}

bool LoadVersionInfoOperation::IsDone() { return LogFailure(m_DownloadingError) || isFinish; }

void LoadMainDepsOperation::OnInit(std::vector<std::string> loadDeps) {
    // A fixed label; Update looks up the names in m_LoadDeps, not this one.
    BaseLoadOperation::OnInit("MainDeps");
    m_LoadDeps = std::move(loadDeps);
    m_nextIndex = 0;
    m_IsFinish = false;
    m_DownloadingError.clear();
}

bool LoadMainDepsOperation::Update() {
    // Stops at the first name that is not loaded and resumes there. With three names and the
    // second still loading, m_nextIndex stays 1 and the next step starts with the second. An empty
    // list passes both loops and finishes on the first step.
    for (; m_nextIndex < m_LoadDeps.size(); ++m_nextIndex) {
        const std::string& name = m_LoadDeps[m_nextIndex];
        if (!ResourceLoaderManager::GetLoadedResource(name, m_DownloadingError)) {
            // A bundle listed among the bytes files arrives as bytes, without its dependencies:
            // it ends the wait as no bundle instead of holding it for ever.
            if (m_DownloadingError.empty() && ResourceLoaderManager::HasUnrequestedDependency(name))
                m_DownloadingError = "resource is not a LoadedAssetBundle " + name;
            return m_DownloadingError.empty();
        }
    }
    // Runs only when the whole list is loaded, so an early bundle is not given back while a later
    // one is still awaited.
    for (const std::string& name : m_LoadDeps) ResourceLoaderManager::UnloadResourceMD5(name, false, 1);
    m_IsFinish = true;
    return false;
}

bool LoadMainDepsOperation::IsDone() { return LogFailure(m_DownloadingError) || m_IsFinish; }

}  // namespace tarvix::resources
