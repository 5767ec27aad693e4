// SceneManager: the loaded scenes, the persistent scene and loading and unloading of named scenes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::engine {

class AsyncOperation;
class GameObject;
class Scene;

enum class LoadSceneMode : int32_t {
    Single = 0,    // the new scene replaces every loaded scene and becomes the active one
    Additive = 1,  // the new scene joins the loaded ones; the active scene stays
};
TARVIX_DECLARE_TYPE(LoadSceneMode);

// Scenes are named: each name has a builder that creates the scene's objects while that scene takes
// new root objects. Builders come from the application or, through RegisterScene, from asset bundles.
// Loads asked for inside a frame take effect at the end of the phase that asked (a safe point: no
// callback is destroyed in the middle of its own call); outside a frame at once. Main thread only.
class SceneManager {
public:
    using SceneBuilder = std::function<void()>;

    SceneManager() = delete;

    // Registers or replaces the builder of a scene name; the other forgets it.
    static void RegisterScene(std::string name, SceneBuilder builder);
    static void UnregisterScene(std::string_view name);
    static bool HasScene(std::string_view name);

    // The scene new root objects join. Before the first load it is an empty scene named "".
    static Scene& GetActiveScene();
    // Fails with an argument error for a scene that is not loaded.
    static void SetActiveScene(Scene& scene);
    // The scene of objects kept with DontDestroyOnLoad, named "DontDestroyOnLoad"; not a loaded scene.
    static Scene& GetPersistentScene();

    // The loaded scenes in load order.
    static int32_t SceneCount();
    static Scene* GetSceneAt(int32_t index);  // fails with index out of range
    // The loaded scene of that name, or an invalid scene (IsValid false) when none is loaded.
    static core::Ref<Scene> GetSceneByName(std::string_view name);

    // Fails with an argument error for a name without builder (nothing is unloaded).
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads over the next frames: progress 0.5 after the first, done after the second. Null (with an
    // error logged) for a name without builder.
    static core::Ref<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                    LoadSceneMode mode = LoadSceneMode::Single);
    // Destroys the scene's objects in the next frame; null when it is not loaded or the only one.
    static core::Ref<AsyncOperation> UnloadSceneAsync(std::string_view name);
    static core::Ref<AsyncOperation> UnloadSceneAsync(Scene& scene);

private:
    friend class FrameLoop;
    friend class EngineObject;
    friend class GameObject;

    // The scene that takes new root objects: the one being built, else the active one.
    static Scene& SceneForNewObjects();
    // Advances pending asynchronous loads and unloads; called at the start of every frame.
    static void StepLoads();
    // The frame loop marks its phases: loads asked for inside one wait for RunDeferred.
    static void SetInFrame(bool inFrame);
    static void RunDeferred();
    // Moves a root object into the persistent scene.
    static void MakePersistent(GameObject& root);
    // Destroys the objects of every scene and starts again from an empty active scene.
    static void Reset();
};

}  // namespace tarvix::engine
