// SceneManager: the active scene, the persistent scene and loading of named scenes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Object.hpp"

namespace tarvix::engine {

class AsyncOperation;
class GameObject;
class Scene;

// Scenes are named: each name has a builder that creates the scene's objects while that scene is
// the active one. Loading destroys every object of the current scene (not the persistent ones),
// then builds the new scene and makes it active. Main thread only.
class SceneManager {
public:
    using SceneBuilder = std::function<void()>;

    SceneManager() = delete;

    // Registers or replaces the builder of a scene name.
    static void RegisterScene(std::string name, SceneBuilder builder);
    static bool HasScene(std::string_view name);

    // The scene new root objects join. Before the first load it is an empty scene named "".
    static Scene& GetActiveScene();
    // The scene of objects kept with DontDestroyOnLoad, named "DontDestroyOnLoad".
    static Scene& GetPersistentScene();

    // Loads at once; fails with an argument error for a name without builder (nothing is unloaded).
    static void LoadScene(std::string_view name);
    // Loads over the next frames: progress 0.5 after the first, done after the second, when the old
    // scene is gone and the new one is active. Fails at once like LoadScene for an unknown name.
    static core::Ref<AsyncOperation> LoadSceneAsync(std::string_view name);

private:
    friend class FrameLoop;
    friend class EngineObject;

    // Advances pending asynchronous loads; called at the start of every frame.
    static void StepLoads();
    // Moves a root object into the persistent scene.
    static void MakePersistent(GameObject& root);
    // Destroys the objects of every scene and starts again from an empty active scene.
    static void Reset();
};

}  // namespace tarvix::engine
