// EngineObject: base of everything the engine can instantiate or destroy (scene objects, components).
#pragma once

#include <concepts>
#include <cstdint>
#include <string>

#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::engine {

class Component;
class GameObject;
class Transform;

// Engine objects live on the main thread only. Memory lives while a Ref remains; once destroyed the
// object is detached from the scene and tests as dead through IsAlive.
class EngineObject : public core::Object {
    TARVIX_OBJECT(EngineObject)

public:
    virtual const std::string& Name() const { return m_name; }
    virtual void SetName(std::string name) { m_name = std::move(name); }

    // True once actually destroyed: at the end of the frame for Destroy, at once for DestroyImmediate.
    bool IsDestroyed() const { return m_destroyed; }

    // Null or destroyed objects are dead; scripts see them as nil.
    static bool IsAlive(const EngineObject* object) { return object && !object->m_destroyed; }

    // Marks a scene object or component for destruction at the end of the frame in which
    // `delaySeconds` of scaled time have passed. A second request keeps the earlier one.
    static void Destroy(EngineObject* object, float delaySeconds = 0.0f);
    // Destroys a scene object or component at once.
    static void DestroyImmediate(EngineObject* object);
    // Moves the root scene object (or the root object of a component) to the persistent scene.
    static void DontDestroyOnLoad(EngineObject* object);

    // Clones a scene object with its whole hierarchy and components; for a component, clones its
    // scene object and returns the matching component of the copy. With a parent the copy keeps the
    // original's local placement, or its world placement when `worldPositionStays`.
    static core::Ref<EngineObject> Instantiate(const EngineObject& original, Transform* parent = nullptr,
                                               bool worldPositionStays = false);
    // The typed form for scene objects and components, whose copy has the original's type.
    template <class T>
    requires std::same_as<T, GameObject> || std::derived_from<T, Component>
    static core::Ref<T> Instantiate(const T& original, Transform* parent = nullptr,
                                    bool worldPositionStays = false) {
        core::Ref<EngineObject> copy =
            Instantiate(static_cast<const EngineObject&>(original), parent, worldPositionStays);
        return core::Ref<T>(dynamic_cast<T*>(copy.get()));
    }

    // Unique among the objects of this run, never 0.
    int32_t GetInstanceID() const { return m_instanceId; }

    std::string ToString() const override;

protected:
    EngineObject() = default;
    explicit EngineObject(std::string name) : m_name(std::move(name)) {}

    // Called by the destruction paths once the object is gone.
    void MarkDestroyed() { m_destroyed = true; }

private:
    friend class GameObject;

    // Runs the destruction callbacks and detaches the object; a second call does nothing.
    virtual void DestroyNow();
    virtual core::Ref<EngineObject> CloneObject(Transform* parent, bool worldPositionStays) const;
    // The scene object this engine object belongs to, or null.
    virtual GameObject* OwningGameObject() { return nullptr; }
    static int32_t NextInstanceId();

    std::string m_name;                       // object name, used by Find and shown in logs
    int32_t m_instanceId = NextInstanceId();  // see GetInstanceID
    bool m_destroyed = false;                 // set when destruction has taken effect
};

}  // namespace tarvix::engine
