// UtilHierarchy: look-ups in the scene hierarchy, components, layers, creation and destruction.
#include "bridge/state/TarvixSvrComponent.hpp"
#include "platform/core/Exception.hpp"
#include "platform/engine/Renderer.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::shell {

namespace {

using engine::Component;
using engine::EngineObject;
using engine::GameObject;
using engine::Transform;

// Null and destroyed objects both become null here, so the overloads below can share helpers that
// test one Transform pointer.
Transform* transformOf(GameObject* go) { return EngineObject::IsAlive(go) ? go->GetTransform() : nullptr; }
Transform* transformOf(Component* c) { return EngineObject::IsAlive(c) ? c->GetTransform() : nullptr; }

GameObject* childObject(Transform* start, const std::string& subnode) {
    if (!EngineObject::IsAlive(start)) return nullptr;
    // Find works relative to `start`, and a missing node is reported as null rather than by an
    // exception.
    Transform* found = start->Find(subnode);
    return found ? found->GetGameObject() : nullptr;
}

// Searches below the parent, so `subnode` names a sibling of `start` or a path through one. A root
// has no parent, and childObject then answers null.
GameObject* peerObject(Transform* start, const std::string& subnode) {
    if (!EngineObject::IsAlive(start)) return nullptr;
    return childObject(start->Parent(), subnode);
}

// Tests the node before its children, so the start itself can match and the first hit in pre-order
// wins among duplicate names.
Transform* findDepthFirst(Transform* node, const std::string& name) {
    // An inactive object ends the search for its whole branch, since nothing below it can be
    // active in the hierarchy.
    if (!node->GetGameObject()->ActiveInHierarchy()) return nullptr;
    if (node->Name() == name) return node;
    for (int32_t i = 0; i < node->ChildCount(); ++i)
        if (Transform* found = findDepthFirst(node->GetChild(i), name)) return found;
    return nullptr;
}

Component* componentAt(Transform* start, const std::string& subnode, const core::Type& type) {
    if (!EngineObject::IsAlive(start)) return nullptr;
    // An empty path stands for the start object itself and skips the lookup.
    Transform* target = subnode.empty() ? start : start->Find(subnode);
    return target ? target->GetGameObject()->GetComponent(type) : nullptr;
}

// Begins at the node itself and does not test activity, so a component on an inactive ancestor is
// found as well.
Component* inParents(Transform* node, const core::Type& type) {
    for (; node; node = node->Parent())
        if (Component* found = node->GetGameObject()->GetComponent(type)) return found;
    return nullptr;
}

void setLayerActive(GameObject* object, int32_t layer) {
    // Stopping here leaves an inactive object and its entire subtree on their old layers. They do
    // not catch up when activated later unless the call is repeated.
    if (!object->ActiveInHierarchy()) return;
    object->SetLayer(layer);
    Transform* transform = object->GetTransform();
    for (int32_t i = 0; i < transform->ChildCount(); ++i)
        setLayerActive(transform->GetChild(i)->GetGameObject(), layer);
}

// In contrast to setLayerActive, this walks inactive branches too and changes just the objects
// that carry a Renderer. The recursion goes on below objects without one.
void setRenderLayer(Transform* node, int32_t layer) {
    GameObject* object = node->GetGameObject();
    if (object->GetComponent<engine::Renderer>()) object->SetLayer(layer);
    for (int32_t i = 0; i < node->ChildCount(); ++i) setRenderLayer(node->GetChild(i), layer);
}

}  // namespace

GameObject* Util::Child(GameObject* go, const std::string& subnode) {
    return childObject(transformOf(go), subnode);
}
GameObject* Util::Child(Transform* go, const std::string& subnode) { return childObject(go, subnode); }
GameObject* Util::Peer(GameObject* go, const std::string& subnode) {
    return peerObject(transformOf(go), subnode);
}
GameObject* Util::Peer(Transform* go, const std::string& subnode) { return peerObject(go, subnode); }

Transform* Util::FindChildGlobal(Transform* trans, const std::string& name) {
    return EngineObject::IsAlive(trans) ? findDepthFirst(trans, name) : nullptr;
}
Transform* Util::FindChildGlobal(GameObject* trans, const std::string& name) {
    return FindChildGlobal(transformOf(trans), name);
}

void Util::ClearChild(Transform* go) {
    if (!EngineObject::IsAlive(go)) return;
    // Counting down keeps the remaining indices valid even if a destroyed child leaves the list
    // during the loop. Three children are visited as 2, 1, 0, and with none the body does not run.
    for (int32_t i = go->ChildCount(); i-- > 0;) EngineObject::Destroy(go->GetChild(i)->GetGameObject());
}

Component* Util::Get(GameObject* go, const std::string& subnode, const core::Type& type) {
    return componentAt(transformOf(go), subnode, type);
}
Component* Util::Get(Transform* go, const std::string& subnode, const core::Type& type) {
    return componentAt(go, subnode, type);
}
Component* Util::Get(Component* go, const std::string& subnode, const core::Type& type) {
    return componentAt(transformOf(go), subnode, type);
}

// Replaces rather than accumulates: existing components of the type are destroyed before the new
// one is added, so state held in them is lost and has to be set up again on the returned
// component.
Component* Util::Add(GameObject* go, const core::Type& type) {
    if (!EngineObject::IsAlive(go)) return nullptr;
    for (const core::Ref<Component>& existing : go->GetComponents(type))
        EngineObject::Destroy(existing.get());
    return go->AddComponent(type).get();
}
Component* Util::Add(Transform* go, const core::Type& type) {
    return EngineObject::IsAlive(go) ? Add(go->GetGameObject(), type) : nullptr;
}

// The unnamed flag has no effect, because inParents accepts inactive objects whatever the caller
// passes.
Component* Util::GetComponentInParentEx(GameObject* obj, bool, const core::Type& type) {
    return inParents(transformOf(obj), type);
}
Component* Util::GetComponentInParentEx(Component* obj, bool, const core::Type& type) {
    return inParents(transformOf(obj), type);
}

// A null or destroyed object throws here, while an inactive one is accepted and leaves all layers
// as they were.
void Util::SetLayerRecursively(GameObject* obj, int32_t layer) {
    if (!EngineObject::IsAlive(obj))
        throw core::Exception(core::ExceptionKind::NullReference, "SetLayerRecursively: the object is null");
    setLayerActive(obj, layer);
}

// A dead object arrives at the Transform overload as null and is rejected there with the
// exception.
void Util::SetRenderLayer(GameObject* obj, int32_t layer) { SetRenderLayer(transformOf(obj), layer); }
void Util::SetRenderLayer(Transform* obj, int32_t layer) {
    if (!EngineObject::IsAlive(obj))
        throw core::Exception(core::ExceptionKind::NullReference, "SetRenderLayer: the object is null");
    setRenderLayer(obj, layer);
}

// The trailing text is not used. `worldPositionStays` matters just when there is a living parent;
// otherwise the copy is made without one.
core::Ref<engine::EngineObject> Util::TracedInstantiate(const EngineObject& source, Transform* parent,
                                                        bool worldPositionStays, const std::string&) {
    if (EngineObject::IsAlive(parent)) return EngineObject::Instantiate(source, parent, worldPositionStays);
    return EngineObject::Instantiate(source);
}
core::Ref<GameObject> Util::TracedInstantiateGo(const GameObject& source) {
    return TracedInstantiateGo(source, nullptr, false);
}
core::Ref<GameObject> Util::TracedInstantiateGo(const GameObject& source, Transform* parent,
                                                bool worldPositionStays) {
    core::Ref<EngineObject> copy = TracedInstantiate(source, parent, worldPositionStays, "Uncategoryed");
    // The downcast relies on Instantiate returning an object of the same class as its source,
    // which is a GameObject here.
    return core::Ref<GameObject>(static_cast<GameObject*>(copy.get()));
}
void Util::TracedDestroy(EngineObject* obj) { TracedDestroy(obj, 0.0f); }
// The delayed, immediate and plain variants all end in one of two functions that call
// refuseOnProxy before destroying. Keep that order, so that an exception from the check leaves the
// object untouched.
void Util::TracedDestroy(EngineObject* obj, float t) {
    bridge::TarvixSvrComponent::refuseOnProxy(obj);
    EngineObject::Destroy(obj, t);
}
void Util::TracedDestroyGo(GameObject* obj) { TracedDestroy(obj, 0.0f); }
void Util::TracedDestroyImmediate(EngineObject* obj) {
    bridge::TarvixSvrComponent::refuseOnProxy(obj);
    EngineObject::DestroyImmediate(obj);
}
// The flag is ignored, and the call behaves like the overload without it.
void Util::TracedDestroyImmediate(EngineObject* obj, bool) { TracedDestroyImmediate(obj); }
void Util::TracedDestroyObject(EngineObject* obj) { TracedDestroy(obj, 0.0f); }
void Util::TracedDestroyObject(EngineObject* obj, float t) { TracedDestroy(obj, t); }

}  // namespace tarvix::shell
