/*
 * Keeps the loaded scenes, the active scene and the persistent scene in one shared state, and
 * fills named scenes by running their registered builders. Synchronous loads run at once through
 * LoadNow, or wait in a deferred list while a frame phase runs until RunDeferred takes them.
 * Asynchronous loads and unloads wait in a second list that StepLoads works through. While a
 * builder runs, the state points at its scene, and SceneForNewObjects sends new root objects there
 * instead of to the active scene. The list of loaded scenes must hold at least one scene whenever
 * other code can run, since the active scene falls back to its first entry.
 */
#include "platform/engine/SceneManager.hpp"

#include <map>
#include <vector>

#include "platform/core/Exception.hpp"
#include "platform/engine/AsyncOperation.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/detail/CallbackGuard.hpp"
#include "platform/engine/detail/EngineType.hpp"
#include "platform/engine/detail/MainThread.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_ENUM(LoadSceneMode, "Engine.LoadSceneMode", {"Single", 0}, {"Additive", 1})

namespace {

// One queued request. A set `unloading` marks an unload, and StepLoads then ignores the name and
// the mode.
struct PendingLoad {
    std::string sceneName;                // scene to load; empty for an unload
    LoadSceneMode mode;                   // how it joins the loaded scenes
    core::Ref<Scene> unloading;           // scene to unload, for an unload
    core::Ref<AsyncOperation> operation;  // reports the load; null for a deferred synchronous load
    bool prepared = false;                // the first frame has passed
};

struct SceneState {
    std::vector<core::Ref<Scene>> loaded{core::MakeRef<Scene>("")};  // in load order, never empty
    core::Ref<Scene> active = loaded.front();
    core::Ref<Scene> persistent = core::MakeRef<Scene>("DontDestroyOnLoad");
    Scene* building = nullptr;  // scene whose builder runs, takes the new roots
    std::map<std::string, SceneManager::SceneBuilder, std::less<>> builders;  // by scene name
    std::vector<PendingLoad> loads;     // asynchronous loads and unloads in request order
    std::vector<PendingLoad> deferred;  // synchronous loads asked for inside a phase
    bool inFrame = false;               // a frame phase runs
};

SceneState& State() {
    static auto* state = new SceneState();  // immortal: scene objects outlive static teardown
    return *state;
}

// The pointer leads into the map and holds until that name is erased. Replacing the builder
// changes the function behind it, so LoadNow takes a copy before it runs one.
const SceneManager::SceneBuilder* FindBuilder(std::string_view name) {
    auto found = State().builders.find(name);
    return found == State().builders.end() ? nullptr : &found->second;
}

std::string UnknownScene(std::string_view name) {
    return "no scene is registered as '" + std::string(name) + "'";
}

// Destroys at once every object that is a root of the scene when called.
void DestroyRoots(const Scene& scene) {
    // The snapshot holds its own references, so the loop neither walks the scene's root list while
    // roots leave it nor loses an object before its turn. Roots added during the loop are not in
    // it.
    std::vector<core::Ref<GameObject>> roots = scene.GetRootGameObjects();
    for (const core::Ref<GameObject>& root : roots) EngineObject::DestroyImmediate(root.get());
}

// Checks the count again because other requests may have run since this one was queued. With
// scenes A and B loaded and an unload asked for both, A goes and B, now the last one, stays. The
// scene leaves the list before its objects are destroyed, so their callbacks no longer find it by
// name.
void Unload(const core::Ref<Scene>& scene) {
    SceneState& state = State();
    if (state.loaded.size() < 2) return;  // the last loaded scene stays
    std::erase(state.loaded, scene);
    DestroyRoots(*scene);
    scene->MarkUnloaded();
    // The list still has an entry here because the size check left at least two before the erase.
    if (state.active == scene) state.active = state.loaded.front();
}

// Runs a load at once; the builder may be gone since it was asked for.
void LoadNow(const std::string& name, LoadSceneMode mode) {
    const SceneManager::SceneBuilder* found = FindBuilder(name);
    if (!found) throw core::Exception(core::ExceptionKind::Argument, UnknownScene(name));
    // A copy, because destruction callbacks or the builder itself may register or unregister this
    // name while the load runs, which would change or free the function in the map.
    SceneManager::SceneBuilder builder = *found;
    SceneState& state = State();
    core::Ref<Scene> scene = core::MakeRef<Scene>(name);
    // The new scene is loaded (and, for a single load, active) first, so objects made by the
    // destruction callbacks of the old scenes join it.
    std::vector<core::Ref<Scene>> old;
    // The swap empties the list only until the push below, with no callback between them. For an
    // additive load `old` stays empty, so the loop further down destroys nothing.
    if (mode == LoadSceneMode::Single) old.swap(state.loaded);
    state.loaded.push_back(scene);
    if (mode == LoadSceneMode::Single) state.active = scene;
    for (const core::Ref<Scene>& previous : old) {
        DestroyRoots(*previous);
        previous->MarkUnloaded();
    }
    // Remembers the scene of an enclosing builder: when a builder loads another scene at once, the
    // outer scene must take new roots again after the inner builder returns.
    Scene* outer = state.building;
    state.building = scene.get();
    try {
        builder();
    } catch (...) {
        // Without this, later root objects would still join the scene whose builder failed. That
        // scene stays in the loaded list with the objects made so far.
        state.building = outer;
        throw;
    }
    state.building = outer;
}

}  // namespace

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    State().builders[std::move(name)] = std::move(builder);
}

void SceneManager::UnregisterScene(std::string_view name) {
    // Looks up the string_view through the map's transparent comparison and erases by iterator; an
    // unknown name changes nothing.
    auto found = State().builders.find(name);
    if (found != State().builders.end()) State().builders.erase(found);
}

bool SceneManager::HasScene(std::string_view name) { return FindBuilder(name) != nullptr; }

Scene& SceneManager::GetActiveScene() { return *State().active; }

void SceneManager::SetActiveScene(Scene& scene) {
    SceneState& state = State();
    for (const core::Ref<Scene>& loaded : state.loaded) {
        // Compares identity, not names, since an additive load can put two scenes of the same name
        // in the list.
        if (loaded.get() == &scene) {
            state.active = loaded;
            return;
        }
    }
    throw core::Exception(core::ExceptionKind::Argument, "the scene '" + scene.Name() + "' is not loaded");
}

Scene& SceneManager::GetPersistentScene() { return *State().persistent; }

// The scene being built comes first, so an additive load gets its own objects although another
// scene stays active.
Scene& SceneManager::SceneForNewObjects() {
    SceneState& state = State();
    return state.building ? *state.building : *state.active;
}

int32_t SceneManager::SceneCount() { return static_cast<int32_t>(State().loaded.size()); }

Scene* SceneManager::GetSceneAt(int32_t index) {
    if (index < 0 || index >= SceneCount()) {
        throw core::Exception(core::ExceptionKind::ArgumentOutOfRange,
                              "scene index " + std::to_string(index) + " is out of range");
    }
    return State().loaded[static_cast<size_t>(index)].get();
}

core::Ref<Scene> SceneManager::GetSceneByName(std::string_view name) {
    // With several loaded scenes of one name, the earliest loaded wins.
    for (const core::Ref<Scene>& scene : State().loaded) {
        if (scene->Name() == name) return scene;
    }
    // A fresh scene that is in no list, marked unloaded so that IsValid and IsLoaded are false and
    // callers need no null check.
    core::Ref<Scene> invalid = core::MakeRef<Scene>("");
    invalid->MarkUnloaded();
    return invalid;
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    TARVIX_ASSERT_MAIN_THREAD("SceneManager.LoadScene");
    // Checked here too, before any deferral, so that a wrong name fails in the caller and not at
    // the end of the phase.
    if (!FindBuilder(name)) throw core::Exception(core::ExceptionKind::Argument, UnknownScene(name));
    if (State().inFrame) {
        // The name is copied because the caller's text may be gone when RunDeferred runs. The
        // operation is null, as nobody waits on a synchronous load.
        State().deferred.push_back({std::string(name), mode, nullptr, nullptr});
        return;
    }
    LoadNow(std::string(name), mode);
}

core::Ref<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    TARVIX_ASSERT_MAIN_THREAD("SceneManager.LoadSceneAsync");
    if (!FindBuilder(name)) {
        EngineLog::LogError(UnknownScene(name));
        return nullptr;
    }
    core::Ref<AsyncOperation> operation = core::MakeRef<AsyncOperation>();
    // Queued even outside a frame, so the builder does not run before StepLoads has seen the
    // request twice.
    State().loads.push_back({std::string(name), mode, nullptr, operation});
    return operation;
}

core::Ref<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    core::Ref<Scene> scene = GetSceneByName(name);
    return scene->IsLoaded() ? UnloadSceneAsync(*scene) : nullptr;
}

core::Ref<AsyncOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
    SceneState& state = State();
    if (!scene.IsLoaded() || state.loaded.size() < 2) return nullptr;
    core::Ref<AsyncOperation> operation = core::MakeRef<AsyncOperation>();
    // The queued reference keeps the scene object alive until StepLoads reaches it. The mode only
    // fills the field.
    state.loads.push_back({std::string(), LoadSceneMode::Single, core::Ref<Scene>(&scene), operation});
    return operation;
}

// A load takes two steps and an unload one. Loads A and B queued together both get progress 0.5 in
// the first step; in the second, A runs and is erased at index 0, B moves down to index 0 and runs
// in the same step. The index therefore grows only for entries that stay.
void SceneManager::StepLoads() {
    std::vector<PendingLoad>& loads = State().loads;
    for (size_t i = 0; i < loads.size();) {
        if (!loads[i].prepared && !loads[i].unloading) {
            loads[i].prepared = true;
            loads[i].operation->SetProgress(0.5f);
            ++i;
            continue;
        }
        // Taken out of the list before it runs, because a builder or a destruction callback may
        // queue more requests and make the vector reallocate. Such requests land at the end and
        // are reached in this same pass.
        PendingLoad load = std::move(loads[i]);
        loads.erase(loads.begin() + static_cast<std::ptrdiff_t>(i));
        if (load.unloading) {
            // Another request may have unloaded the scene in the meantime; the operation completes
            // either way.
            if (load.unloading->IsLoaded()) Unload(load.unloading);
        } else {
            detail::GuardedCall(nullptr, "LoadSceneAsync", [&] { LoadNow(load.sceneName, load.mode); });
        }
        load.operation->Complete();
    }
}

void SceneManager::SetInFrame(bool inFrame) { State().inFrame = inFrame; }

void SceneManager::RunDeferred() {
    std::vector<PendingLoad> deferred;
    // Swapped out first, so a load that gets deferred while these run goes into the emptied list
    // and waits for the next RunDeferred.
    deferred.swap(State().deferred);
    for (const PendingLoad& load : deferred) {
        detail::GuardedCall(nullptr, "LoadScene", [&] { LoadNow(load.sceneName, load.mode); });
    }
}

// Expects a root object, as it edits the root lists directly. Both lists and the object's own
// scene pointer must change together, and the early return keeps a persistent root from being
// listed twice.
void SceneManager::MakePersistent(GameObject& root) {
    Scene& persistent = *State().persistent;
    if (root.GetScene() == &persistent) return;
    std::erase(root.GetScene()->m_roots, root.GetTransform());
    persistent.m_roots.push_back(root.GetTransform());
    root.SetScene(&persistent);
}

// Clears the queues and the building scene before destroying anything, and puts an empty active
// scene in place first, so objects made by destruction callbacks have a scene to join. Registered
// builders stay. The persistent scene loses its objects but remains in use and is not marked
// unloaded.
void SceneManager::Reset() {
    SceneState& state = State();
    state.loads.clear();
    state.deferred.clear();
    state.inFrame = false;
    state.building = nullptr;
    std::vector<core::Ref<Scene>> old;
    old.swap(state.loaded);
    state.loaded.push_back(core::MakeRef<Scene>(""));
    state.active = state.loaded.front();
    for (const core::Ref<Scene>& scene : old) {
        DestroyRoots(*scene);
        scene->MarkUnloaded();
    }
    DestroyRoots(*state.persistent);
}

}  // namespace tarvix::engine
