// GameObject: a scene object, a named container of components with one Transform.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Var.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/EngineObject.hpp"

namespace tarvix::engine {

class Scene;

// Create with core::MakeRef<GameObject>(name): the new object joins the active scene as a root, active,
// and stays alive (held by the engine) until destroyed. Main thread only.
// Bits of a scene object's hide flags. Objects flagged not to be saved belong to no scene file: a root
// object with both do-not-save bits survives scene loads like DontDestroyOnLoad.
namespace hide_flags {
constexpr int32_t kNone = 0;
constexpr int32_t kHideInHierarchy = 1;
constexpr int32_t kHideInInspector = 2;
constexpr int32_t kDoNotSaveInEditor = 4;
constexpr int32_t kNotEditable = 8;
constexpr int32_t kDoNotSaveInBuild = 16;
constexpr int32_t kKeepWhenUnused = 32;
constexpr int32_t kDoNotSave = kDoNotSaveInEditor | kDoNotSaveInBuild | kKeepWhenUnused;  // 52
constexpr int32_t kHideAndDoNotSave = kHideInHierarchy | kDoNotSave | kNotEditable;       // 61
}  // namespace hide_flags

class GameObject final : public EngineObject {
    TARVIX_OBJECT(GameObject)

public:
    explicit GameObject(std::string name = "New Game Object");
    ~GameObject() override;

    int32_t Layer() const { return m_layer; }
    // Fails with argument out of range outside 0..31.
    void SetLayer(int32_t layer);

    int32_t HideFlags() const { return m_hideFlags; }
    // Any combination of the hide_flags bits; see there for what not saving means.
    void SetHideFlags(int32_t flags);

    bool ActiveSelf() const { return m_activeSelf; }
    // Active itself and every ancestor active.
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    // Activating runs Awake (first time) and OnEnable below; deactivating runs OnDisable and stops
    // the routines of the behaviours below.
    void SetActive(bool active);

    Transform* GetTransform() const { return m_transform; }
    Scene* GetScene() const { return m_scene; }

    // Adds a component; its Awake and OnEnable run at once when this object is active.
    template <class T>
    core::Ref<T> AddComponent() {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
        core::Ref<T> component = core::MakeRef<T>();
        AttachComponent(component.get());
        return component;
    }
    // By a registered component type (see ComponentRegistry), or by its full or short name.
    core::Ref<Component> AddComponent(const core::Type& type);
    core::Ref<Component> AddComponent(std::string_view typeName);

    // First component that is an instance of `type` (is-a), or null.
    Component* GetComponent(const core::Type& type) const;
    Component* GetComponent(std::string_view typeName) const;
    std::vector<core::Ref<Component>> GetComponents(const core::Type& type) const;
    // This object first, then its descendants depth first; inactive objects only on request.
    Component* GetComponentInChildren(const core::Type& type, bool includeInactive = false) const;
    std::vector<core::Ref<Component>> GetComponentsInChildren(const core::Type& type,
                                                              bool includeInactive = false) const;
    // This object first, then its ancestors up to the root; inactive objects only on request.
    Component* GetComponentInParent(const core::Type& type, bool includeInactive = false) const;
    std::vector<core::Ref<Component>> GetComponentsInParent(const core::Type& type,
                                                            bool includeInactive = false) const;

    // Calls ReceiveMessage(method, argument) on every script behaviour of this object that is not
    // destroyed; an error is logged when none takes it. Called on another thread, the message is
    // queued and delivered on the main thread in the next frame.
    void SendMessage(std::string_view method, const core::Var& argument = {});

    template <class T>
    T* GetComponent() const {
        return static_cast<T*>(GetComponent(T::StaticType()));
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return static_cast<T*>(GetComponentInChildren(T::StaticType(), includeInactive));
    }

    // Every live component, the Transform first.
    const std::vector<core::Ref<Component>>& Components() const { return m_components; }

    // First active object with this name, searching every loaded scene (in load order, then the
    // persistent one) root by root, depth first. A name with
    // '/' is a path: its first segment names a root object, the rest is found through the Transform.
    static GameObject* Find(std::string_view nameOrPath);
    // The components that are instances of `type` in every loaded scene and the persistent one, in
    // the order Find searches; inactive objects only on request.
    static std::vector<core::Ref<Component>> FindObjectsOfType(const core::Type& type,
                                                               bool includeInactive = false);

private:
    friend class Component;
    friend class Transform;
    friend class EngineObject;
    friend class SceneManager;

    void AttachComponent(Component* component);
    void DetachComponent(Component* component);
    // Puts a transform of a derived kind (a RectTransform) in place of the plain Transform.
    void ReplaceTransform(Transform& replacement);
    void SetScene(Scene* scene);                       // this object and its descendants
    void RefreshActiveInHierarchy(bool parentActive);  // runs the activation callbacks on change

    // A copy of `original` and its descendants, inactive until the caller activates it.
    static core::Ref<GameObject> CloneInactive(const GameObject& original);

    void DestroyNow() override;
    // The steps of DestroyNow for one object: its components' destroy callbacks (giving its
    // children at that point), each child added since, and the end that marks it destroyed.
    std::vector<core::Ref<GameObject>> BeginDestroying();
    GameObject* TakeLateChild();  // null when no child is left
    void FinishDestroying();
    core::Ref<EngineObject> CloneObject(Transform* parent, bool worldPositionStays) const override;
    GameObject* OwningGameObject() override { return this; }

    int32_t m_layer = 0;                             // layer index 0..31
    int32_t m_hideFlags = hide_flags::kNone;         // hide_flags bits
    bool m_activeSelf = true;                        // own active flag
    bool m_activeInHierarchy = true;                 // own flag and every ancestor's
    bool m_destroying = false;                       // destruction callbacks have begun
    Transform* m_transform = nullptr;                // always m_components[0] while alive
    Scene* m_scene = nullptr;                        // scene of the root of this hierarchy
    std::vector<core::Ref<Component>> m_components;  // in order of addition
};

}  // namespace tarvix::engine
