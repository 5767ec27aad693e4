#include "platform/engine/SceneManager.hpp"

#include <map>
#include <vector>

#include "platform/core/Exception.hpp"
#include "platform/engine/AsyncOperation.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/detail/CallbackGuard.hpp"

namespace tarvix::engine {
namespace {

struct PendingLoad {
    std::string sceneName;                // scene to load
    core::Ref<AsyncOperation> operation;  // reports the load
    bool prepared = false;                // the first frame has passed
};

struct SceneState {
    core::Ref<Scene> active = core::MakeRef<Scene>("");
    core::Ref<Scene> persistent = core::MakeRef<Scene>("DontDestroyOnLoad");
    std::map<std::string, SceneManager::SceneBuilder, std::less<>> builders;  // by scene name
    std::vector<PendingLoad> loads;  // asynchronous loads in request order
};

SceneState& State() {
    static auto* state = new SceneState();  // immortal: scene objects outlive static teardown
    return *state;
}

const SceneManager::SceneBuilder& BuilderOf(std::string_view name) {
    auto found = State().builders.find(name);
    if (found == State().builders.end()) {
        throw core::Exception(core::ExceptionKind::Argument,
                              "no scene is registered as '" + std::string(name) + "'");
    }
    return found->second;
}

// Destroys at once every object that is a root of the scene when called.
void DestroyRoots(const std::vector<Transform*>& roots) {
    std::vector<core::Ref<GameObject>> snapshot;
    snapshot.reserve(roots.size());
    for (Transform* root : roots) snapshot.emplace_back(root->GetGameObject());
    for (const core::Ref<GameObject>& root : snapshot) EngineObject::DestroyImmediate(root.get());
}

}  // namespace

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    State().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) {
    return State().builders.find(name) != State().builders.end();
}

Scene& SceneManager::GetActiveScene() { return *State().active; }

Scene& SceneManager::GetPersistentScene() { return *State().persistent; }

void SceneManager::LoadScene(std::string_view name) {
    SceneBuilder builder = BuilderOf(name);
    SceneState& state = State();
    core::Ref<Scene> old = state.active;
    // The new scene is active first, so objects made by destruction callbacks join it.
    state.active = core::MakeRef<Scene>(std::string(name));
    DestroyRoots(old->m_roots);
    old->m_loaded = false;
    builder();
}

core::Ref<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    BuilderOf(name);
    core::Ref<AsyncOperation> operation = core::MakeRef<AsyncOperation>();
    State().loads.push_back({std::string(name), operation});
    return operation;
}

void SceneManager::StepLoads() {
    std::vector<PendingLoad>& loads = State().loads;
    for (size_t i = 0; i < loads.size();) {
        if (!loads[i].prepared) {
            loads[i].prepared = true;
            loads[i].operation->SetProgress(0.5f);
            ++i;
            continue;
        }
        PendingLoad load = std::move(loads[i]);
        loads.erase(loads.begin() + static_cast<std::ptrdiff_t>(i));
        detail::GuardedCall(nullptr, "LoadSceneAsync", [&] { LoadScene(load.sceneName); });
        load.operation->Complete();
    }
}

void SceneManager::MakePersistent(GameObject& root) {
    Scene& persistent = *State().persistent;
    if (root.GetScene() == &persistent) return;
    std::erase(root.GetScene()->m_roots, root.GetTransform());
    persistent.m_roots.push_back(root.GetTransform());
    root.SetScene(&persistent);
}

void SceneManager::Reset() {
    SceneState& state = State();
    state.loads.clear();
    core::Ref<Scene> old = state.active;
    state.active = core::MakeRef<Scene>("");
    DestroyRoots(old->m_roots);
    old->m_loaded = false;
    DestroyRoots(state.persistent->m_roots);
}

}  // namespace tarvix::engine
