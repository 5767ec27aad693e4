// EngineSceneLoadWrappers: scenes, their loads and unloads, and asynchronous operations for scripts.
#include <string>

#include "bridge/binders/EngineWorldWrappers.hpp"
#include "bridge/binders/EngineWrappers.hpp"
#include "bridge/binding/StaticClass.hpp"
#include "platform/engine/AsyncOperation.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/SceneManager.hpp"

namespace tarvix::bridge {

namespace {

using engine::AsyncOperation;
using engine::LoadSceneMode;
using engine::Scene;
using engine::SceneManager;

// A function pointer carries no default arguments, so each form a script may call has a function
// of its own. regSceneManager binds this one and loadSceneMode under the one name LoadScene; here
// the choice of mode is left to SceneManager.
void loadScene(const std::string& name) { SceneManager::LoadScene(name); }
void loadSceneMode(const std::string& name, LoadSceneMode mode) { SceneManager::LoadScene(name, mode); }
core::Ref<AsyncOperation> loadSceneAsync(const std::string& name) {
    return SceneManager::LoadSceneAsync(name);
}
core::Ref<AsyncOperation> loadSceneAsyncMode(const std::string& name, LoadSceneMode mode) {
    return SceneManager::LoadSceneAsync(name, mode);
}
core::Ref<AsyncOperation> unloadByName(const std::string& name) {
    return SceneManager::UnloadSceneAsync(name);
}
// Shares the script name UnloadSceneAsync with unloadByName, so a script can pass either a scene
// it already holds or a scene's name.
core::Ref<AsyncOperation> unloadScene(Scene& scene) { return SceneManager::UnloadSceneAsync(scene); }
core::Ref<Scene> sceneByName(const std::string& name) { return SceneManager::GetSceneByName(name); }
// The manager hands out a reference, so its address is never null and the script works on the
// manager's own scene, not on a copy.
Scene* activeScene() { return &SceneManager::GetActiveScene(); }
void setActiveScene(Scene& scene) { SceneManager::SetActiveScene(scene); }

// The elements are stored as plain core::Object references, so the GameObject type is passed along
// to give the array its element type. A scene without roots yields an array of length 0, not null;
// three roots yield length 3, filled at indexes 0 to 2.
core::Ref<core::Array<core::Ref<core::Object>>> rootObjects(const Scene& scene) {
    std::vector<core::Ref<engine::GameObject>> roots = scene.GetRootGameObjects();
    auto array = core::MakeRef<core::Array<core::Ref<core::Object>>>(static_cast<int32_t>(roots.size()),
                                                                     engine::GameObject::StaticType());
    for (size_t i = 0; i < roots.size(); ++i) (*array)[static_cast<int32_t>(i)] = roots[i];
    return array;
}

}  // namespace

void regScene(lua_State* L) {
    ClassBinder<Scene>(L, "Engine.Scene")
        .method<"IsValid", &Scene::IsValid>()
        .method<"GetRootGameObjects", &rootObjects>()
        .property<"name", &Scene::Name>()
        .property<"isLoaded", &Scene::IsLoaded>()
        .property<"rootCount", &Scene::RootCount>()
        .end();
}

// No constructor and no setters are bound: scripts receive an operation from the asynchronous
// loads and unloads in regSceneManager and can only poll it.
void regAsyncOperation(lua_State* L) {
    ClassBinder<AsyncOperation>(L, "Engine.AsyncOperation")
        .property<"isDone", &AsyncOperation::IsDone>()
        .property<"progress", &AsyncOperation::Progress>()
        .end();
}

void regSceneManager(lua_State* L) {
    ClassBinder<StaticClass<"Engine.SceneManager">>(L, "Engine.SceneManager")
        .staticMethod<"LoadScene", &loadScene, &loadSceneMode>()
        .staticMethod<"LoadSceneAsync", &loadSceneAsync, &loadSceneAsyncMode>()
        .staticMethod<"UnloadSceneAsync", &unloadByName, &unloadScene>()
        .staticMethod<"GetSceneByName", &sceneByName>()
        .staticMethod<"GetSceneAt", &SceneManager::GetSceneAt>()
        .staticMethod<"GetActiveScene", &activeScene>()
        .staticMethod<"SetActiveScene", &setActiveScene>()
        .staticProperty<"sceneCount", &SceneManager::SceneCount>()
        .end();
}

}  // namespace tarvix::bridge
