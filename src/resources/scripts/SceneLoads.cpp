// The scene loads of the resource manager.
#include "platform/engine/Application.hpp"
#include "platform/engine/AsyncOperation.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/SceneManager.hpp"
#include "resources/download/DownloadNotify.hpp"
#include "resources/loader/ResourceLoaderManager.hpp"
#include "resources/operations/WaitOperations.hpp"
#include "resources/scripts/ResourceManager.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::resources {

using RLM = ResourceLoaderManager;

namespace {

constexpr const char* kEmptyScene = "EmptyScene";

// Leaves the function undisposed because progress is reported many times during one load. A null
// function is allowed, so callers may skip progress.
void Report(const ResourceManager::ScriptFunction& func, double value) {
    if (!func) return;
    core::Var arg(value);
    func->call(std::span<const core::Var>(&arg, 1));
}

// Gives the final answer of a request and then disposes the function, so it must be called at most
// once per request and after any other use of `func`.
void Finish(const ResourceManager::ScriptFunction& func, std::vector<core::Var> args) {
    if (!func) return;
    func->call(std::span<const core::Var>(args));
    func->Dispose();
}

// Builds the bundle name from the scene name: "Town" gives "Scene/Town.lumex".
std::string SceneBundle(const std::string& sceneName) { return "Scene/" + sceneName + ".lumex"; }

}  // namespace

// Decides whether SceneTask clears memory after a load. Platforms outside the list take the
// default and skip that step.
bool ResourceManager::NeedFreeMemoryWhenSwitchScene() {
    using engine::RuntimePlatform;
    switch (engine::Application::Platform()) {
        case RuntimePlatform::Android:
        case RuntimePlatform::IPhonePlayer:
        case RuntimePlatform::OSXPlayer:
        case RuntimePlatform::OSXEditor:
        case RuntimePlatform::WindowsPlayer:
        case RuntimePlatform::WindowsEditor:
        case RuntimePlatform::LinuxPlayer:
            return true;
        default:
            return false;
    }
}

// The scene inside the bundle carries an "_s" suffix, so "Town" loads "Town_s". This form replaces
// the current scene and answers with two values.
void ResourceManager::LoadScene(const std::string& sceneAssetBundle, const std::string& sceneName,
                                ScriptFunction func, ScriptFunction progressFunc) {
    SceneTask(ChangeLangResName(sceneAssetBundle), sceneName + "_s", false, false, std::move(func),
              std::move(progressFunc));
}

// The bundle name is derived from the scene name and then mapped to the language variant; the
// scene name itself goes through unchanged. This form answers with one value.
void ResourceManager::LoadOriginalSceneEx(const std::string& sceneName, bool isAdd, ScriptFunction func,
                                          ScriptFunction progressFunc) {
    SceneTask(ChangeLangResName(SceneBundle(sceneName)), sceneName, isAdd, true, std::move(func),
              std::move(progressFunc));
}

// Starts the load and steps it as a small state machine, one phase per frame. The original form
// ends in Loading. The other form reports 0.9 on frame N, clears memory on N+1 and answers on N+2,
// or answers on N+1 where no clearing is needed.
void ResourceManager::SceneTask(std::string bundle, std::string scene, bool additive, bool originalForm,
                                ScriptFunction func, ScriptFunction progressFunc) {
    auto notify = core::MakeRef<DownloadNotify>();
    core::Ref<LoadLevelOperation> operation = RLM::LoadLevelAsync(bundle, scene, additive, notify);
    if (!operation) {
        // A refused name still answers the caller with a failure.
        if (originalForm) {
            // The answer is given before SceneTask returns, with the same number of values as a
            // finished load of that form.
            Finish(func, {core::Var(false)});
        } else {
            Finish(func, {core::Var(false), core::Var(false)});
        }
        return;
    }
    enum class Phase { Loading, Settling, Sweeping, Done };
    // Phase and result live behind shared pointers, so copies of the task, which std::function may
    // make, keep working on the same state.
    auto phase = std::make_shared<Phase>(Phase::Loading);
    auto success = std::make_shared<bool>(false);
    StartTask([=]() mutable {
        switch (*phase) {
            case Phase::Loading:
                if (!operation->IsDone()) {
                    if (!originalForm) {
                        // Scaling by 0.8 keeps room for the 0.9 step below: a progress of 0.5 is
                        // reported as 0.4.
                        Report(progressFunc, operation->GetProgress() * 0.8);
                    } else if (progressFunc) {
                        int64_t received = notify->BytesReceived(), total = notify->TotalBytes();
                        // Download fills the first half and loading the second: 30 of 120 bytes
                        // gives 0.125, and after the download a progress of 0.4 gives 0.7. With a
                        // total of 0 the comparison is false, so nothing is divided by zero.
                        Report(progressFunc, received < total ? double(received) * 0.5 / double(total)
                                                              : operation->GetProgress() * 0.5 + 0.5);
                    }
                    return true;
                }
                *success = operation->LoadedResource != nullptr;
                if (originalForm) {
                    Finish(func, {core::Var(*success)});
                    return false;
                }
                Report(progressFunc, 0.9);
                *phase = Phase::Settling;
                return true;
            case Phase::Settling:
                if (NeedFreeMemoryWhenSwitchScene()) {
                    // Returning true after the clearing delays the final answer to the next step
                    // of the task.
                    shell::Util::ClearMemory();
                    *phase = Phase::Sweeping;
                    return true;
                }
                [[fallthrough]];
            default:
                // Reached from Settling when no clearing is needed, and from Sweeping otherwise.
                // The second value is false whether or not the load succeeded.
                Finish(func, {core::Var(*success), core::Var(false)});
                return false;
        }
    });
}

// Loads by plain scene name through the engine, with no bundle request and no progress. The
// function gets the integer 1 once the operation is done.
void ResourceManager::AppLoadScene(const std::string& sceneName, ScriptFunction func) {
    core::Ref<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync(sceneName);
    StartTask([load, func] {
        if (!load->IsDone()) return true;
        Finish(func, {core::Var(int32_t{1})});
        return false;
    });
}

void ResourceManager::UnloadSceneAsync(const std::string& sceneName) {
    // The bundle is unloaded first, even if the scene turns out not to be loaded and the method
    // returns below.
    UnloadAssetBundle(SceneBundle(sceneName), true);
    core::Ref<engine::Scene> scene = engine::SceneManager::GetSceneByName(sceneName);
    if (!scene || !scene->IsLoaded()) return;
    core::Ref<engine::AsyncOperation> unload = engine::SceneManager::UnloadSceneAsync(*scene);
    // The task captures the operation, holding a reference to it until it is done; no script
    // function is told.
    if (unload) StartTask([unload] { return !unload->IsDone(); });
}

void ResourceManager::UnloadCurScene() {
    // The empty scene is registered on first use with a setup function that does nothing; the
    // check keeps later calls from registering it again.
    if (!engine::SceneManager::HasScene(kEmptyScene)) engine::SceneManager::RegisterScene(kEmptyScene, [] {});
    engine::SceneManager::LoadScene(kEmptyScene);
}

}  // namespace tarvix::resources
