/*
 * Implements scene objects: building, activation, component attachment, searching, destruction and
 * cloning. An object owns its components through counted references, with the Transform in slot 0,
 * and reaches its children through that Transform. Activation and destruction call into
 * components, which may change the hierarchy meanwhile, so those walks use copied lists and test
 * again that an entry still belongs. The constructor takes a reference on behalf of the engine,
 * and the last step of destruction gives it back. Clones are assembled inactive and activated once
 * complete.
 */
#include "platform/engine/GameObject.hpp"

#include <algorithm>
#include <string>

#include "platform/core/Exception.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/detail/CallbackGuard.hpp"
#include "platform/engine/detail/EngineType.hpp"
#include "platform/engine/detail/MainThread.hpp"
#include "platform/engine/detail/MessageQueue.hpp"

namespace tarvix::engine {
namespace {

// A full name wins over a short one, so the short-name lookup runs only when no type has the given
// full name.
const core::Type* FindTypeByName(std::string_view name) {
    const core::TypeRegistry& registry = core::TypeRegistry::Instance();
    const core::Type* type = registry.FindByFullName(name);
    return type ? type : registry.FindByName(name);
}

// Appends the matching components of `object` and its descendants, depth first; with `firstOnly` it
// stops at the first match.
void CollectInChildren(const GameObject& object, const core::Type& type, bool includeInactive, bool firstOnly,
                       std::vector<core::Ref<Component>>& found) {
    // Returning here skips the whole subtree, which loses nothing: no descendant of an inactive
    // object can be active in the hierarchy.
    if (!includeInactive && !object.ActiveInHierarchy()) return;
    for (const core::Ref<Component>& component : object.Components()) {
        if (!component->GetType().Is(type)) continue;
        found.push_back(component);
        if (firstOnly) return;
    }
    Transform* transform = object.GetTransform();
    for (int32_t i = 0; i < transform->ChildCount(); ++i) {
        CollectInChildren(*transform->GetChild(i)->GetGameObject(), type, includeInactive, firstOnly, found);
        // A non-empty list is the signal that ends the search at every level of the recursion, so
        // a `firstOnly` caller must pass in an empty list.
        if (firstOnly && !found.empty()) return;
    }
}

void CollectInParent(const GameObject& object, const core::Type& type, bool includeInactive, bool firstOnly,
                     std::vector<core::Ref<Component>>& found) {
    for (Transform* level = object.GetTransform(); level; level = level->Parent()) {
        const GameObject& owner = *level->GetGameObject();
        // Goes on to the next level instead of stopping, because an inactive object can have
        // active ancestors.
        if (!includeInactive && !owner.ActiveInHierarchy()) continue;
        for (const core::Ref<Component>& component : owner.Components()) {
            if (!component->GetType().Is(type)) continue;
            found.push_back(component);
            if (firstOnly) return;
        }
    }
}

GameObject* FindActiveByName(Transform& transform, std::string_view name) {
    GameObject* object = transform.GetGameObject();
    if (!object->ActiveInHierarchy()) return nullptr;
    if (object->Name() == name) return object;
    for (int32_t i = 0; i < transform.ChildCount(); ++i) {
        if (GameObject* found = FindActiveByName(*transform.GetChild(i), name)) return found;
    }
    return nullptr;
}

// Leading slashes are dropped, then the first segment picks the root: "/Body/Arm/Hand" gives the
// root name "Body" and the rest "Arm/Hand". With nothing after the root name, as in "/Body" or
// "Body/", the root itself is the result. Roots may share a name, so when the rest is not found
// below one, or is inactive there, the next is tried.
GameObject* FindActiveByPath(std::string_view path, const std::vector<core::Ref<GameObject>>& roots) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (const core::Ref<GameObject>& root : roots) {
        if (!root->ActiveInHierarchy() || root->Name() != rootName) continue;
        Transform* found = rest.empty() ? root->GetTransform() : root->GetTransform()->Find(rest);
        if (found && found->GetGameObject()->ActiveInHierarchy()) return found->GetGameObject();
    }
    return nullptr;
}

}  // namespace

TARVIX_DEFINE_ENGINE_TYPE(GameObject, "Engine.GameObject", EngineObject)

GameObject::GameObject(std::string name) : EngineObject(std::move(name)) {
    TARVIX_ASSERT_MAIN_THREAD("GameObject");
    AddRef();  // the engine's reference, released when the object is destroyed
    // The first Transform is wired in by hand, because AttachComponent treats any Transform as a
    // replacement for an existing one.
    core::Ref<Transform> transform = core::MakeRef<Transform>();
    m_transform = transform.get();
    m_components.push_back(transform);
    transform->m_gameObject = this;
    m_scene = &SceneManager::SceneForNewObjects();
    m_scene->m_roots.push_back(m_transform);
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int32_t layer) {
    if (layer < 0 || layer > 31) {
        throw core::Exception(core::ExceptionKind::ArgumentOutOfRange,
                              "a layer must be in the range 0..31, not " + std::to_string(layer));
    }
    m_layer = layer;
}

// The object's own flag is stored even under an inactive ancestor. In that case the hierarchy
// state stays false and no callback runs; the flag takes effect when the ancestor is activated. A
// root counts as having an active parent.
void GameObject::SetActive(bool active) {
    TARVIX_ASSERT_MAIN_THREAD("SetActive");
    if (IsDestroyed() || m_activeSelf == active) return;
    m_activeSelf = active;
    Transform* parent = m_transform->Parent();
    RefreshActiveInHierarchy(parent ? parent->GetGameObject()->m_activeInHierarchy : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    bool active = m_activeSelf && parentActive;
    // An unchanged state ends the walk for the whole subtree, since the children's states depend
    // on this object only through this value. It also keeps activation callbacks from running
    // twice for one change.
    if (active == m_activeInHierarchy || IsDestroyed()) return;
    m_activeInHierarchy = active;
    // Callbacks may add or remove components, so the loop walks a copy whose references keep each
    // one alive. The owner test below skips those detached by an earlier callback.
    std::vector<core::Ref<Component>> components = m_components;
    for (const core::Ref<Component>& component : components) {
        if (component->m_gameObject != this) continue;
        if (active) {
            component->HandleObjectActivated();
        } else {
            component->HandleObjectDeactivated();
        }
        // The nested call has already passed the newer state on, so continuing would send
        // callbacks for a state that no longer holds.
        if (m_activeInHierarchy != active) return;  // a callback flipped this object again
    }
    // Children are copied for the same reason. One that a callback destroyed has no transform any
    // more, and one moved to another parent is not this object's concern; both are skipped. The
    // current member is passed down rather than `active`, so a flip made by a child's callback
    // reaches the remaining children.
    std::vector<core::Ref<GameObject>> children;
    for (Transform* child : m_transform->m_children) children.emplace_back(child->GetGameObject());
    for (const core::Ref<GameObject>& child : children) {
        if (child->m_transform && child->m_transform->Parent() == m_transform) {
            child->RefreshActiveInHierarchy(m_activeInHierarchy);
        }
    }
}

core::Ref<Component> GameObject::AddComponent(const core::Type& type) {
    core::Ref<Component> component = ComponentRegistry::Create(type);
    if (!component) {
        throw core::Exception(core::ExceptionKind::Argument,
                              "no component type is registered as " + type.FullName());
    }
    // The local reference keeps the component in memory for the return value even if a callback
    // run by the attachment destroys it.
    AttachComponent(component.get());
    return component;
}

core::Ref<Component> GameObject::AddComponent(std::string_view typeName) {
    const core::Type* type = ComponentRegistry::FindType(typeName);
    if (!type) {
        throw core::Exception(core::ExceptionKind::Argument,
                              "no component type is registered as " + std::string(typeName));
    }
    return AddComponent(*type);
}

// Accepts a component that has no owner yet and was not destroyed. An object whose destruction has
// begun refuses new ones, because its components have already been copied for their destroy
// callbacks and a newcomer would miss its own.
void GameObject::AttachComponent(Component* component) {
    TARVIX_ASSERT_MAIN_THREAD("AddComponent");
    if (IsDestroyed() || m_destroying) {
        throw core::Exception(core::ExceptionKind::InvalidOperation,
                              "cannot add a component to the destroyed object " + Name());
    }
    if (component->m_gameObject || component->IsDestroyed()) {
        throw core::Exception(core::ExceptionKind::InvalidOperation,
                              "the component already belongs to an object or was destroyed");
    }
    if (auto* transform = dynamic_cast<Transform*>(component)) {
        ReplaceTransform(*transform);
        return;
    }
    m_components.emplace_back(component);
    // The owner is set before HandleAttached so that the component can reach its object from
    // there. That call may also detach it again, which is why the owner is compared once more
    // before activation.
    component->m_gameObject = this;
    component->HandleAttached();
    if (m_activeInHierarchy && component->m_gameObject == this) component->HandleObjectActivated();
}

void GameObject::ReplaceTransform(Transform& replacement) {
    // The only change allowed is from the plain Transform to a derived kind, and only once. A
    // second plain Transform throws, and so does a RectTransform when the object already has one.
    if (&m_transform->GetType() != &Transform::StaticType() ||
        &replacement.GetType() == &Transform::StaticType()) {
        throw core::Exception(core::ExceptionKind::InvalidOperation,
                              "a scene object has exactly one Transform: " + Name());
    }
    // This reference keeps the old transform alive after slot 0 is overwritten, since its owner
    // and destroyed flag are still changed afterwards. TakePlaceOf runs while the old one is still
    // in place, and the slot and `m_transform` are switched together so that they keep naming the
    // same transform.
    core::Ref<Transform> old(m_transform);
    replacement.TakePlaceOf(*old);
    replacement.m_gameObject = this;
    m_components[0] = core::Ref<Component>(&replacement);
    m_transform = &replacement;
    old->m_gameObject = nullptr;
    old->MarkDestroyed();
    replacement.HandleAttached();
    if (m_activeInHierarchy) replacement.HandleObjectActivated();
}

void GameObject::DetachComponent(Component* component) {
    auto found = std::find(m_components.begin(), m_components.end(), core::Ref<Component>(component));
    // The qualified call stores the object's name in the component itself, so that the name is
    // there once the component has no owner.
    component->EngineObject::SetName(Name());
    component->m_gameObject = nullptr;
    component->MarkDestroyed();
    // Erasing comes last because it drops the list's reference, which may be the final one; the
    // component must not be touched after that.
    if (found != m_components.end()) m_components.erase(found);
}

Component* GameObject::GetComponent(const core::Type& type) const {
    for (const core::Ref<Component>& component : m_components) {
        if (component->GetType().Is(type)) return component.get();
    }
    return nullptr;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    const core::Type* type = FindTypeByName(typeName);
    return type ? GetComponent(*type) : nullptr;
}

std::vector<core::Ref<Component>> GameObject::GetComponents(const core::Type& type) const {
    std::vector<core::Ref<Component>> found;
    for (const core::Ref<Component>& component : m_components) {
        if (component->GetType().Is(type)) found.push_back(component);
    }
    return found;
}

Component* GameObject::GetComponentInChildren(const core::Type& type, bool includeInactive) const {
    std::vector<core::Ref<Component>> found;
    // A destroyed object has no transform, which the walk would dereference, so it gives no
    // result. The same test guards the other searches through children and parents.
    if (!IsDestroyed()) CollectInChildren(*this, type, includeInactive, true, found);
    return found.empty() ? nullptr : found.front().get();
}

std::vector<core::Ref<Component>> GameObject::GetComponentsInChildren(const core::Type& type,
                                                                      bool includeInactive) const {
    std::vector<core::Ref<Component>> found;
    if (!IsDestroyed()) CollectInChildren(*this, type, includeInactive, false, found);
    return found;
}

Component* GameObject::GetComponentInParent(const core::Type& type, bool includeInactive) const {
    std::vector<core::Ref<Component>> found;
    if (!IsDestroyed()) CollectInParent(*this, type, includeInactive, true, found);
    return found.empty() ? nullptr : found.front().get();
}

std::vector<core::Ref<Component>> GameObject::GetComponentsInParent(const core::Type& type,
                                                                    bool includeInactive) const {
    std::vector<core::Ref<Component>> found;
    if (!IsDestroyed()) CollectInParent(*this, type, includeInactive, false, found);
    return found;
}

void GameObject::SendMessage(std::string_view method, const core::Var& argument) {
    detail::MessageQueue::Instance().Send(*this, method, argument);
}

namespace {

// Every loaded scene in load order, then the persistent one.
std::vector<Scene*> SearchedScenes() {
    std::vector<Scene*> scenes;
    for (int32_t i = 0; i < SceneManager::SceneCount(); ++i) scenes.push_back(SceneManager::GetSceneAt(i));
    scenes.push_back(&SceneManager::GetPersistentScene());
    return scenes;
}

}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    TARVIX_ASSERT_MAIN_THREAD("GameObject.Find");
    for (Scene* scene : SearchedScenes()) {
        // The slash is looked for before any stripping, so "/Hand" matches only a root named
        // "Hand", while "Hand" also matches objects deeper down. A path that fails in one scene is
        // tried in the next, never as a plain name.
        if (nameOrPath.find('/') != std::string_view::npos) {
            if (GameObject* found = FindActiveByPath(nameOrPath, scene->GetRootGameObjects())) return found;
            continue;
        }
        for (const core::Ref<GameObject>& root : scene->GetRootGameObjects()) {
            if (GameObject* found = FindActiveByName(*root->GetTransform(), nameOrPath)) return found;
        }
    }
    return nullptr;
}

std::vector<core::Ref<Component>> GameObject::FindObjectsOfType(const core::Type& type,
                                                                bool includeInactive) {
    TARVIX_ASSERT_MAIN_THREAD("GameObject.FindObjectsOfType");
    std::vector<core::Ref<Component>> found;
    for (Scene* scene : SearchedScenes()) {
        for (const core::Ref<GameObject>& root : scene->GetRootGameObjects()) {
            std::vector<core::Ref<Component>> below = root->GetComponentsInChildren(type, includeInactive);
            found.insert(found.end(), below.begin(), below.end());
        }
    }
    return found;
}

void GameObject::SetHideFlags(int32_t flags) {
    m_hideFlags = flags;
    // All bits of `kDoNotSave` (52) are required. `kHideAndDoNotSave` is 61, and 61 & 52 is 52, so
    // it qualifies; 4 and 16 alone give 20 and do not.
    bool notSaved = (flags & hide_flags::kDoNotSave) == hide_flags::kDoNotSave;
    // A destroyed object has a null scene, so testing that first keeps its null transform from
    // being read. A child only stores the flags, and clearing them later does not move a root
    // back.
    if (notSaved && m_scene && !m_transform->Parent()) SceneManager::MakePersistent(*this);
}

void GameObject::SetScene(Scene* scene) {
    m_scene = scene;
    for (Transform* child : m_transform->m_children) child->GetGameObject()->SetScene(scene);
}

void GameObject::DestroyNow() {
    // Depth first on a list of its own rather than the call stack, so that no depth of hierarchy
    // exhausts the stack: an object's components are told first, then its children go, then it.
    struct Level {
        core::Ref<GameObject> object;                 // kept alive until it is finished
        std::vector<core::Ref<GameObject>> children;  // its children when it began
        size_t next = 0;                              // index of the next child to begin
    };
    std::vector<Level> levels;
    // Skipping objects that are finished or under way makes repeated calls harmless, including one
    // from a destroy callback of the same object. The braces evaluate left to right, so the
    // reference is held before BeginDestroying runs the callbacks.
    auto begin = [&levels](GameObject& object) {
        if (object.IsDestroyed() || object.m_destroying) return;
        levels.push_back({core::Ref<GameObject>(&object), object.BeginDestroying()});
    };
    begin(*this);
    // For a parent P with children A and B, the order is callbacks of P, callbacks of A, end of A,
    // callbacks of B, end of B, end of P. `begin` may grow the vector and so invalidate `level`,
    // which is why no branch uses `level` after calling it.
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next < level.children.size()) {
            // The child comes from the list taken when its parent began, so it is destroyed even
            // if a callback has since moved it elsewhere.
            begin(*level.children[level.next++]);
        } else if (GameObject* late = level.object->TakeLateChild()) {
            begin(*late);
        } else {
            level.object->FinishDestroying();
            levels.pop_back();
        }
    }
}

std::vector<core::Ref<GameObject>> GameObject::BeginDestroying() {
    // Set before any callback runs, so that destroying this object again from one does nothing and
    // adding a component to it throws.
    m_destroying = true;
    std::vector<core::Ref<Component>> components = m_components;
    for (const core::Ref<Component>& component : components) {
        if (component->m_gameObject == this) component->BeginDestroying();
    }
    // Gathered after the callbacks, so children they added or removed are already accounted for.
    std::vector<core::Ref<GameObject>> children;
    for (Transform* child : m_transform->m_children) children.emplace_back(child->GetGameObject());
    return children;
}

GameObject* GameObject::TakeLateChild() {
    // Children added by the callbacks go too; one whose own destruction is under way (it destroyed
    // this object from a callback) is cut loose and finishes on its own.
    while (!m_transform->m_children.empty()) {
        // Finished children have left this list through DetachFromParent, so what remains was
        // added late or is still being destroyed. The loop ends because detaching a child shortens
        // the list.
        GameObject* child = m_transform->m_children.back()->GetGameObject();
        if (!child->m_destroying) return child;
        child->m_transform->SetParent(nullptr, false);
    }
    return nullptr;
}

void GameObject::FinishDestroying() {
    // Leaving the parent comes first, while the transform and scene pointers are still set.
    m_transform->DetachFromParent();
    for (const core::Ref<Component>& component : m_components) {
        component->EngineObject::SetName(Name());
        component->m_gameObject = nullptr;
        component->MarkDestroyed();
    }
    m_components.clear();
    m_transform = nullptr;
    m_scene = nullptr;
    m_activeInHierarchy = false;
    MarkDestroyed();
    // Must stay last, since it can drop the final reference. DestroyNow holds one of its own in
    // `Level` until the entry is popped.
    Release();  // the engine's reference
}

core::Ref<GameObject> GameObject::CloneInactive(const GameObject& original) {
    core::Ref<GameObject> copy = core::MakeRef<GameObject>(original.Name());
    // Done before any component is attached, so that AttachComponent does not activate each one on
    // its own. Awake and OnEnable wait until the caller activates the finished copy.
    copy->SetActive(false);
    try {
        copy->m_layer = original.m_layer;
        const Transform& from = *original.m_transform;
        // A derived transform kind (a RectTransform) is copied with its declared members.
        if (&from.GetType() != &Transform::StaticType()) copy->AttachComponent(from.CloneComponent().get());
        // Taken only now, because attaching a derived kind above replaces the copy's first
        // transform.
        Transform& to = *copy->m_transform;
        to.SetLocalPosition(from.LocalPosition());
        to.SetLocalRotation(from.LocalRotation());
        to.SetLocalScale(from.LocalScale());
        // Starts at 1 because slot 0 is the transform, already dealt with.
        for (size_t i = 1; i < original.m_components.size(); ++i) {
            core::Ref<Component> component = original.m_components[i]->CloneComponent();
            copy->AttachComponent(component.get());
        }
        for (Transform* child : from.m_children) {
            core::Ref<GameObject> childCopy = CloneInactive(*child->GetGameObject());
            childCopy->m_transform->SetParent(&to, false);
            // The flag is written directly, without SetActive: the parent copy is inactive, so the
            // child's hierarchy state remains false and no callback is due. The flag of the
            // topmost copy is left to the caller.
            childCopy->m_activeSelf = child->GetGameObject()->m_activeSelf;
        }
    } catch (...) {
        // The engine's reference would keep a half-built copy in its scene, so it has to be
        // destroyed explicitly. Child copies already parented to it go with it.
        DestroyImmediate(copy.get());
        throw;
    }
    return copy;
}

core::Ref<EngineObject> GameObject::CloneObject(Transform* parent, bool worldPositionStays) const {
    core::Ref<GameObject> copy = CloneInactive(*this);
    copy->SetName(Name() + "(Clone)");
    Transform& to = *copy->m_transform;
    // The copy starts with the original's local values, which is all that is needed under a parent
    // when the world placement need not stay. Otherwise world position and rotation replace them.
    // Without a parent the scale stays local: an original of local scale 1 under a parent of scale
    // 2 gives a copy of scale 1.
    if (!parent || worldPositionStays) {
        to.SetPosition(m_transform->Position());
        to.SetRotation(m_transform->Rotation());
    }
    // World scale is set while the copy is still a root, where local and world scale agree;
    // SetParent then converts it to the new parent.
    if (parent && worldPositionStays) to.SetLocalScale(m_transform->LossyScale());
    if (parent) to.SetParent(parent, worldPositionStays);
    // Activation comes last, so the callbacks it runs find the copy with its final name, parent
    // and placement.
    copy->SetActive(m_activeSelf);
    return copy;
}

}  // namespace tarvix::engine
