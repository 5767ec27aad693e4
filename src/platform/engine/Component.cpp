/*
 * Forwards names and component lookups to the owning object, with a fallback for a component that
 * has none. Cloning makes a fresh component from the registry and fills it through the member
 * tables; instantiating a component clones its whole object. Destruction runs the handler once and
 * then detaches the component.
 */
#include "platform/engine/Component.hpp"

#include <algorithm>

#include "platform/core/Exception.hpp"
#include "platform/core/Members.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(Component, "Engine.Component", EngineObject)

Transform* Component::GetTransform() const { return m_gameObject ? m_gameObject->GetTransform() : nullptr; }

const std::string& Component::Name() const {
    return m_gameObject ? m_gameObject->Name() : EngineObject::Name();
}

void Component::SetName(std::string name) {
    if (m_gameObject) {
        m_gameObject->SetName(std::move(name));
    } else {
        EngineObject::SetName(std::move(name));
    }
}

Component* Component::GetComponent(const core::Type& type) const {
    return m_gameObject ? m_gameObject->GetComponent(type) : nullptr;
}

std::vector<core::Ref<Component>> Component::GetComponents(const core::Type& type) const {
    return m_gameObject ? m_gameObject->GetComponents(type) : std::vector<core::Ref<Component>>();
}

Component* Component::GetComponentInChildren(const core::Type& type, bool includeInactive) const {
    return m_gameObject ? m_gameObject->GetComponentInChildren(type, includeInactive) : nullptr;
}

Component* Component::GetComponentInParent(const core::Type& type, bool includeInactive) const {
    return m_gameObject ? m_gameObject->GetComponentInParent(type, includeInactive) : nullptr;
}

// The default adds nothing; a type overrides it for state its member tables don't declare.
void Component::CopyFieldsTo(Component&) const {}

namespace {

// Copies every public readable and writable instance field and property that the member tables of
// the type and its bases declare (the members templates set), bases first.
void CopyDeclaredMembers(const core::Type& type, const Component& from, Component& to) {
    // Bases go first, so a derived type's setter has the last word.
    if (const core::Type* base = type.Base()) CopyDeclaredMembers(*base, from, to);
    const core::MemberTable* members = type.Members();
    if (!members) return;
    for (const auto& member : members->All()) {
        bool isValue = member->kind == core::MemberKind::Field || member->kind == core::MemberKind::Property;
        // Skips what can't be both read and written on an instance, besides anything not public.
        if (!isValue || !member->isPublic || member->isStatic || !member->get || !member->set) continue;
        auto* source = const_cast<Component*>(&from);
        member->set(&to, member->get(source));
    }
}

}  // namespace

core::Ref<Component> Component::CloneComponent() const {
    core::Ref<Component> copy = ComponentRegistry::Create(GetType());
    if (!copy) {
        throw core::Exception(
            core::ExceptionKind::InvalidOperation,
            "cannot instantiate " + GetType().FullName() + ": it has no registered factory");
    }
    // The declared members come first, so CopyFieldsTo can rely on them or replace what their
    // setters did.
    CopyDeclaredMembers(GetType(), *this, *copy);
    CopyFieldsTo(*copy);
    return copy;
}

void Component::BeginDestroying() {
    if (m_destroying) return;
    // Set before the handler runs, so a nested call returns at the check above and the handler
    // doesn't run twice.
    m_destroying = true;
    HandleDestroying();
}

void Component::DestroyNow() {
    if (IsDestroyed() || m_destroying) return;
    // Detaching may drop the object's reference to this component, which must outlive the rest of
    // the call.
    core::Ref<Component> keepAlive(this);
    BeginDestroying();
    if (m_gameObject) {
        m_gameObject->DetachComponent(this);
    } else {
        MarkDestroyed();
    }
}

core::Ref<EngineObject> Component::CloneObject(Transform* parent, bool worldPositionStays) const {
    if (!m_gameObject) {
        throw core::Exception(core::ExceptionKind::Argument,
                              "cannot instantiate a component without an object");
    }
    const std::vector<core::Ref<Component>>& own = m_gameObject->Components();
    auto self = std::find_if(own.begin(), own.end(),
                             [this](const core::Ref<Component>& c) { return c.get() == this; });
    // The position identifies the counterpart in the copy: for the third component the index is 2,
    // and the copy's Components()[2] is returned. This needs cloning to keep the component order;
    // a shorter list gives null.
    size_t index = static_cast<size_t>(self - own.begin());
    core::Ref<EngineObject> copy = EngineObject::Instantiate(*m_gameObject, parent, worldPositionStays);
    const std::vector<core::Ref<Component>>& copied = static_cast<GameObject&>(*copy).Components();
    return index < copied.size() ? core::Ref<EngineObject>(copied[index]) : nullptr;
}

}  // namespace tarvix::engine
