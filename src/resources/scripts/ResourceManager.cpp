/*
 * Answers asset requests from script and native callers by polling load operations once a frame. A
 * request first resolves its name to the language variant where one exists, gets an operation from
 * ResourceLoaderManager and wraps it in a task; Update steps the tasks until their operation is
 * done, and the task then delivers to the native callback first and the script function second. A
 * request refused at the start is answered at once, so callers must expect their callback before
 * the call returns. The unload methods resolve names in the same way as bundle requests, and
 * Update also drives the background download lists.
 */
#include "resources/scripts/ResourceManager.hpp"

#include <algorithm>

#include "bridge/marshal/TarvixObject.hpp"
#include "platform/core/Type.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/AsyncOperation.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/Time.hpp"
#include "resources/loader/ResourceLoaderManager.hpp"
#include "resources/operations/WaitOperations.hpp"
#include "shell/settings/Language.hpp"
#include "shell/settings/TextFormat.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::resources {

TARVIX_DEFINE_TYPE(ResourceManager, "Tarvix.ResourceManager", shell::Manager)

using RLM = ResourceLoaderManager;

// While false, the main background list queues nothing; tasks and the second list go on.
bool ResourceManager::Running = true;
// Replaceable source of the language folder. An unset function or an empty result means that names
// are used as they are.
std::function<std::string()> ResourceManager::LanguageFolder = [] { return shell::Util::GetSpeRes(); };

namespace {

constexpr const char* kIcons = "icons/";
constexpr const char* kSounds = "sound/";

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, which may itself contain `from`. Replacing
    // "icons/" with "icons/fr/" in "icons/a.png" continues at position 9; starting again at 0
    // would find "icons/" for ever.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Calls the script function once with the values and disposes it.
void CallOnce(const ResourceManager::ScriptFunction& func, const std::vector<core::Var>& args) {
    if (!func) return;
    func->call(std::span<const core::Var>(args));
    func->Dispose();
}

}  // namespace

// A task returns true to be stepped again and false when it is finished. One that finishes in its
// first step never enters the list.
void ResourceManager::StartTask(Task task) {
    // The first step runs at once, as a routine's does.
    if (task()) m_tasks.push_back(std::move(task));
}

void ResourceManager::Update() {
    // Each pass steps a taken-out batch: a task's callback may start further tasks, which would
    // move the list under the task being run. Those started meanwhile are stepped in this frame too.
    std::vector<Task> running;
    // Callbacks add to m_tasks while the batch runs, and the next pass picks those up. Tasks that
    // want more steps go to `running` instead, so they are stepped once here and do not keep the
    // loop alive.
    while (!m_tasks.empty()) {
        std::vector<Task> batch;
        batch.swap(m_tasks);
        for (Task& task : batch)
            if (task()) running.push_back(std::move(task));
    }
    // m_tasks is empty when the loop ends, so this assignment loses no task.
    m_tasks = std::move(running);
    UpdateBackgroundLists(engine::Time::ScaledTime());
}

// With folder "fr", "ui/a" becomes "fr/ui/a" if the resource list has that name, and stays "ui/a"
// otherwise.
std::string ResourceManager::ChangeLangResName(const std::string& name) {
    std::string folder = LanguageFolder ? LanguageFolder() : std::string();
    if (folder.empty()) return name;
    std::string candidate = folder + "/" + name;
    return RLM::IsInResource(RLM::GetResMD5Name(candidate)) ? candidate : name;
}

// The folder goes behind a leading "icons/", and behind a leading "sound/" for audio types; other
// paths get it in front. With "fr", "icons/a.png" becomes "icons/fr/a.png", while "sound/a"
// requested as Bytes becomes "fr/sound/a". The plain path is returned when the variant is not in
// the resource list.
std::string ResourceManager::ChangeLangDataResName(const std::string& path, ResourceType type) {
    std::string folder = LanguageFolder ? LanguageFolder() : std::string();
    if (folder.empty()) return path;
    std::string candidate;
    bool audio = type == ResourceType::AudioClipOGG || type == ResourceType::AudioClipWAV;
    if (path.rfind(kIcons, 0) == 0) {
        if (sDataIconsZH.empty()) sDataIconsZH = std::string(kIcons) + folder + "/";
        candidate = ReplaceAll(path, kIcons, sDataIconsZH);
    } else if (audio && path.rfind(kSounds, 0) == 0) {
        if (sDataSoundsZH.empty()) sDataSoundsZH = std::string(kSounds) + folder + "/";
        candidate = ReplaceAll(path, kSounds, sDataSoundsZH);
    } else {
        candidate = folder + "/" + path;
    }
    return RLM::IsInResource(RLM::GetResMD5Name(candidate)) ? candidate : path;
}

void ResourceManager::LoadBundleAssets(std::string abName, Names names, std::optional<engine::AssetKind> kind,
                                       ScriptFunction func, AssetsCallback callback) {
    abName = ChangeLangResName(abName);
    core::Ref<JustLoadOperation> operation = RLM::LoadBundleAsync(abName);
    // A null pointer tells the native callback of a failure, as opposed to an empty result. The
    // script function is called without arguments.
    auto fail = [func, callback] {
        if (callback) callback(nullptr);
        CallOnce(func, {});
    };
    if (!operation) {
        fail();
        return;
    }
    StartTask([operation, names = std::move(names), kind, func, callback, fail] {
        if (!operation->IsDone()) return true;
        LoadedAssetBundle* loaded = operation->GetLoadedAssetBundle();
        // A done operation without a bundle is a failed one. It is released as well, after the
        // caller has been told.
        if (!loaded) {
            fail();
            RLM::ReleaseLoadBundleAsyncOperation(operation);
            return false;
        }
        Assets results;
        // Given names yield one entry each, in the order asked, so positions match the request.
        // Only an absent list means all assets of the kind; an empty list yields nothing.
        if (names) {
            for (const std::string& name : *names)
                results.push_back(loaded->m_AssetBundle->LoadAsset(name, kind));
        } else {
            results = loaded->m_AssetBundle->LoadAllAssets(kind);
        }
        // The callback gets a pointer to a local, so it must copy what it wants to keep.
        if (callback) callback(&results);
        std::vector<core::Var> args(results.begin(), results.end());
        CallOnce(func, args);
        // Released last, because `loaded` comes from the operation and the assets are delivered
        // while it is still held.
        RLM::ReleaseLoadBundleAsyncOperation(operation);
        return false;
    });
}

void ResourceManager::LoadAtlas(std::string abName, std::vector<std::string> names, bool sync,
                                ScriptFunction func, AssetsCallback callback) {
    abName = ChangeLangResName(abName);
    // Shared by the synchronous and the waiting path. The parts of all names are joined in one
    // flat list, while the script gets a single table keyed by object name, in which a later
    // object replaces an earlier one of the same name.
    auto deliver = [func, callback](engine::AssetBundle& bundle, const std::vector<std::string>& names) {
        Assets results;
        for (const std::string& name : names) {
            Assets parts = bundle.LoadAssetWithSubAssets(name);
            results.insert(results.end(), parts.begin(), parts.end());
        }
        if (callback) callback(&results);
        if (!func) return;
        lua_State* L = func->L();
        if (L) {
            // Above `top` lie the error handler, the function and the table, the one argument of
            // the call. lua_settop drops whatever is left of them, so the stack is level again
            // whether the call succeeded or not.
            int top = lua_gettop(L);
            int handler = func->liveState().pushErrorHandler(L);
            func->push(L);
            lua_newtable(L);
            for (const auto& object : results) {
                bridge::TarvixObject::pushValue(L, object.get());
                lua_setfield(L, -2, object->Name().c_str());
            }
            func->innerCall(1, handler);
            lua_settop(L, top);
        }
        func->Dispose();
    };
    // If the synchronous load yields nothing, the request falls through to the waiting path, so
    // the caller still gets an answer.
    if (sync) {
        if (core::Ref<LoadedAssetBundle> loaded = RLM::LoadBundleSync(abName)) {
            deliver(*loaded->m_AssetBundle, names);
            return;
        }
    }
    core::Ref<JustLoadOperation> operation = RLM::LoadBundleAsync(abName);
    if (!operation) {
        // A refused name still answers the caller.
        if (callback) callback(nullptr);
        CallOnce(func, {});
        return;
    }
    // Raised before StartTask, whose first step may already finish the load and report progress
    // from this count.
    ++loadFileCount;
    StartTask([this, operation, names = std::move(names), func, callback, deliver] {
        if (!operation->IsDone()) return true;
        // Counted before the outcome is known, so a failed bundle moves the progress on as well.
        ReportAtlasFinished();
        LoadedAssetBundle* loaded = operation->GetLoadedAssetBundle();
        if (!loaded) {
            if (callback) callback(nullptr);
            CallOnce(func, {});
        } else {
            deliver(*loaded->m_AssetBundle, names);
        }
        RLM::ReleaseLoadBundleAsyncOperation(operation);
        return false;
    });
}

void ResourceManager::StartNotify(core::Ref<shell::ViewLoader> view) {
    loader = std::move(view);
    loadFileCount = 0;
    finishFileCount = 0;
}

// Once the view is dropped, atlas loads that finish later report nothing.
void ResourceManager::EndNotify() {
    if (loader) loader->SetProgress(1);
    loader = nullptr;
}

void ResourceManager::ReportAtlasFinished() {
    if (!loader) return;
    ++finishFileCount;
    // A request started before the last StartNotify counts as the only one.
    const float started = static_cast<float>(std::max(loadFileCount, 1));
    // The atlas loads share a fifth of the bar: with four started, each adds 0.05.
    loader->SetProgress(loader->GetCurrentProgress() + 0.2f / started);
    // One of three finished shows 33. The comparison also guards the division: with a count of 0
    // the result is 100.
    const int32_t percent = finishFileCount < loadFileCount ? finishFileCount * 100 / loadFileCount : 100;
    loader->SetProcessStepText(
        0, shell::TextFormat::Format(shell::Language::TipsStartGame, {core::Var(percent)}));
}

void ResourceManager::LoadFile(std::string path, ResourceType type, ScriptFunction func,
                               ObjectCallback callback) {
    path = ChangeLangDataResName(path, type);
    core::Ref<LoadFileOperation> operation = RLM::LoadFileAsync(path, type);
    if (!operation) {
        // A refused name still answers the caller, with nil.
        if (callback) callback(nullptr);
        CallOnce(func, {core::Var()});
        return;
    }
    StartTask([operation, func, callback] {
        if (!operation->IsDone()) return true;
        // Null after a failed load; the script function then still gets its one argument.
        engine::EngineObject* object = operation->GetObject();
        if (callback) callback(object);
        CallOnce(func, {core::Var(static_cast<core::Object*>(object))});
        return false;
    });
}

void ResourceManager::LoadRes(const std::string& path, ScriptFunction func) {
    if (!func) return;
    if (core::Ref<engine::EngineObject> asset = engine::Resources::Load(path))
        CallOnce(func, {core::Var(asset)});
}

// Waits in scaled time, so the delay stretches when game time slows down. The closure keeps
// `unload` between steps: empty means still waiting, set means the unload runs and is polled until
// done.
void ResourceManager::UnloadUnusedRes(float time) {
    double due = engine::Time::ScaledTime() + time;
    core::Ref<engine::AsyncOperation> unload;
    StartTask([due, unload]() mutable {
        if (!unload) {
            if (engine::Time::ScaledTime() < due) return true;
            unload = engine::Resources::UnloadUnusedAssets();
        }
        return !unload->IsDone();
    });
}

void ResourceManager::UnloadAssetBundle(const std::string& abName, bool isThorough) {
    UnloadAssetBundleByRefCount(abName, isThorough, 1);
}

void ResourceManager::UnloadAssetBundleByRefCount(const std::string& abName, bool isThorough,
                                                  int32_t refCount) {
    // In simulation mode releasing is a no-op, whatever count is passed.
    if (SimulateAssetBundle) return;
    // The same variant the request resolved is the one released.
    RLM::UnloadResource(ChangeLangResName(abName), isThorough, refCount);
}

int64_t ResourceManager::GetWatchFileTotalSize() { return RLM::GetWatchFileTotalSize(); }
int64_t ResourceManager::GetWatchFileDownloadedSize() { return RLM::GetWatchFileDowloadedSize(); }
// Checks the name as given, without looking for a language variant as the load methods do.
bool ResourceManager::IsOnDiskByABName(const std::string& name) {
    return RLM::IsOnDisk(RLM::GetResMD5Name(name));
}
bool ResourceManager::IsOnDiskByMD5(const std::string& md5Name) { return RLM::IsOnDisk(md5Name); }

}  // namespace tarvix::resources
