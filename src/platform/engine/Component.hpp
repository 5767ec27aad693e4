// Component: a part attached to one scene object.
#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/EngineObject.hpp"

namespace tarvix::engine {

class GameObject;
class Transform;

// A component belongs to exactly one scene object for its whole life; once destroyed (itself or with
// its object) it is detached and GetGameObject() is null.
class Component : public EngineObject {
    TARVIX_OBJECT(Component)

public:
    GameObject* GetGameObject() const { return m_gameObject; }
    Transform* GetTransform() const;

    // The scene object's name; renaming a component renames its object.
    const std::string& Name() const override;
    void SetName(std::string name) override;

    Component* GetComponent(const core::Type& type) const;
    std::vector<core::Ref<Component>> GetComponents(const core::Type& type) const;
    Component* GetComponentInChildren(const core::Type& type, bool includeInactive = false) const;
    Component* GetComponentInParent(const core::Type& type, bool includeInactive = false) const;
    template <class T>
    T* GetComponent() const {
        return static_cast<T*>(GetComponent(T::StaticType()));
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return static_cast<T*>(GetComponentInChildren(T::StaticType(), includeInactive));
    }

protected:
    Component() = default;

    // Copies what the member tables do not declare onto a fresh instance of the same type, before the
    // copy is attached (the declared public fields and properties are copied already). Override in
    // components with such fields (call the base first).
    virtual void CopyFieldsTo(Component& copy) const;

    // Makes the unattached copy used by Instantiate: by default a new instance from the
    // ComponentRegistry, every member its type's member tables declare, then CopyFieldsTo.
    virtual core::Ref<Component> CloneComponent() const;

    // Engine notifications, in this order over a component's life.
    virtual void HandleAttached() {}           // joined its object
    virtual void HandleObjectActivated() {}    // object became active in the hierarchy
    virtual void HandleObjectDeactivated() {}  // object became inactive in the hierarchy
    virtual void HandleDestroying() {}         // about to be detached

    // Destruction has begun (the destroying callbacks run or have run).
    bool IsBeingDestroyed() const { return m_destroying; }

private:
    friend class GameObject;

    void BeginDestroying();

    void DestroyNow() override;
    core::Ref<EngineObject> CloneObject(Transform* parent, bool worldPositionStays) const override;
    GameObject* OwningGameObject() override { return m_gameObject; }

    GameObject* m_gameObject = nullptr;  // owner; null before attaching and once destroyed
    bool m_destroying = false;           // BeginDestroying has run
};

}  // namespace tarvix::engine
