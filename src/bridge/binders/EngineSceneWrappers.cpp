// EngineSceneWrappers: scene objects, components, transforms, routines and waits for scripts.
#include <string>

#include "bridge/binders/EngineWrappers.hpp"
#include "bridge/server/TarvixSvrComponent.hpp"
#include "bridge/threads/CoroutineExtension.hpp"
#include "platform/core/Array.hpp"
#include "platform/core/Exception.hpp"
#include "platform/engine/Coroutine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/WaitForEndOfFrame.hpp"
#include "platform/engine/WaitForSeconds.hpp"
#include "platform/engine/WaitForSecondsRealtime.hpp"

namespace tarvix::bridge {

namespace {

using core::Vector3;
using engine::Component;
using engine::EngineObject;
using engine::GameObject;
using engine::ScriptBehaviour;
using engine::Transform;

// Turns a null type into a script-visible NullReference exception before anything dereferences it.
// The wrappers below that take a type pass it through here, so they can hand the engine a
// reference.
const core::Type& requireType(const core::Type* type) {
    if (!type) throw core::Exception(core::ExceptionKind::NullReference, "type is null");
    return *type;
}

// The proxy check has to come before the destroy: an exception from it then leaves the object as
// it was. destroyAfter and destroyImmediate keep the same order.
void destroy(EngineObject& object) {
    TarvixSvrComponent::refuseOnProxy(&object);
    EngineObject::Destroy(&object);
}
// The check runs at the time of the call, not when the delay has passed, so a refusal reaches the
// script line that asked for the destroy.
void destroyAfter(EngineObject& object, float delay) {
    TarvixSvrComponent::refuseOnProxy(&object);
    EngineObject::Destroy(&object, delay);
}
void destroyImmediate(EngineObject& object) {
    TarvixSvrComponent::refuseOnProxy(&object);
    EngineObject::DestroyImmediate(&object);
}
void dontDestroyOnLoad(EngineObject& object) { EngineObject::DontDestroyOnLoad(&object); }
// The three Instantiate forms differ only in how much the script states: the original alone, a
// parent as well, or also whether the world placement stays. What is not given is left to the
// engine's own overload.
core::Ref<EngineObject> instantiate(const EngineObject& original) {
    return EngineObject::Instantiate(original);
}
core::Ref<EngineObject> instantiateUnder(const EngineObject& original, Transform* parent) {
    return EngineObject::Instantiate(original, parent);
}
core::Ref<EngineObject> instantiateKeeping(const EngineObject& original, Transform* parent, bool worldStays) {
    return EngineObject::Instantiate(original, parent, worldStays);
}

core::Ref<GameObject> newNamedGameObject(const std::string& name) { return core::MakeRef<GameObject>(name); }
// The new object with one component of the given type (a RectTransform takes the Transform's place).
core::Ref<GameObject> newGameObjectWith(const std::string& name, const core::Type* type) {
    // The object exists before its component does, so a failure in the next step would leave a
    // half-built object behind. That is why the step sits in a try block.
    core::Ref<GameObject> object = core::MakeRef<GameObject>(name);
    try {
        // requireType is called inside the try on purpose: a null type also ends in the catch
        // below, and the object just made is destroyed just as when AddComponent throws.
        object->AddComponent(requireType(type));
    } catch (...) {
        // Destroyed at once rather than with the delayed Destroy, so the object is gone before the
        // script sees the error.
        EngineObject::DestroyImmediate(object.get());
        // A bare throw passes on the same exception, with its kind and text unchanged.
        throw;
    }
    return object;
}
// A null type throws before AddComponent is entered, so the object gains nothing. Scripts reach
// this and addComponentNamed through the one name AddComponent, giving either a type or a string.
core::Ref<Component> addComponentOfType(GameObject& object, const core::Type* type) {
    return object.AddComponent(requireType(type));
}
core::Ref<Component> addComponentNamed(GameObject& object, const std::string& name) {
    return object.AddComponent(name);
}
Component* componentOfType(const GameObject& object, const core::Type* type) {
    return object.GetComponent(requireType(type));
}
Component* componentNamed(const GameObject& object, const std::string& name) {
    return object.GetComponent(name);
}
Component* componentInChildren(const GameObject& object, const core::Type* type) {
    return object.GetComponentInChildren(requireType(type));
}
GameObject* find(const std::string& nameOrPath) { return GameObject::Find(nameOrPath); }
// The form with a flag for inactive objects. componentInChildren leaves the flag out and so takes
// the engine's default; both are bound as GetComponentInChildren.
Component* componentInChildrenAll(const GameObject& object, const core::Type* type, bool includeInactive) {
    return object.GetComponentInChildren(requireType(type), includeInactive);
}
Component* componentInParent(const GameObject& object, const core::Type* type) {
    return object.GetComponentInParent(requireType(type));
}
Component* componentInParentAll(const GameObject& object, const core::Type* type, bool includeInactive) {
    return object.GetComponentInParent(requireType(type), includeInactive);
}
using ObjectArray = core::Array<core::Ref<core::Object>>;
// The components as an array typed by the asked-for type.
core::Ref<ObjectArray> componentArray(const std::vector<core::Ref<Component>>& components,
                                      const core::Type& type) {
    // The elements are held as core::Object references whatever was asked for, so the type given
    // here is what tells the array its real element type. No matches give an array of length 0, so
    // a script can loop without a null test.
    auto array = core::MakeRef<ObjectArray>(static_cast<int32_t>(components.size()), type);
    for (size_t i = 0; i < components.size(); ++i) (*array)[static_cast<int32_t>(i)] = components[i];
    return array;
}
// The asked-for type is used twice: to pick the components and to type the resulting array. The
// array therefore carries the type the script named, even where the components found are of types
// derived from it.
core::Ref<ObjectArray> componentsInChildren(const GameObject& object, const core::Type* type,
                                            bool includeInactive) {
    return componentArray(object.GetComponentsInChildren(requireType(type), includeInactive), *type);
}
core::Ref<ObjectArray> componentsInParent(const GameObject& object, const core::Type* type,
                                          bool includeInactive) {
    return componentArray(object.GetComponentsInParent(requireType(type), includeInactive), *type);
}
void sendMessage(GameObject& object, const std::string& method) { object.SendMessage(method); }
void sendMessageWith(GameObject& object, const std::string& method, const core::Var& argument) {
    object.SendMessage(method, argument);
}
// A component without an owner has nobody to receive the message, so the call then does nothing
// and raises no error. Otherwise the message goes to the owning object, just as if the script had
// called SendMessage on that object.
void componentSendMessage(Component& component, const std::string& method) {
    if (GameObject* owner = component.GetGameObject()) owner->SendMessage(method);
}
void componentSendMessageWith(Component& component, const std::string& method, const core::Var& argument) {
    if (GameObject* owner = component.GetGameObject()) owner->SendMessage(method, argument);
}

Component* siblingOfType(const Component& component, const core::Type* type) {
    return component.GetComponent(requireType(type));
}
// The lookup by name is made on the owning object, whereas siblingOfType asks the component
// itself.
Component* siblingNamed(const Component& component, const std::string& name) {
    return component.GetGameObject()->GetComponent(name);
}
Component* siblingInChildren(const Component& component, const core::Type* type) {
    return component.GetComponentInChildren(requireType(type));
}

// Bound next to the engine's own StartCoroutine under the same script name, this form takes a
// script function and leaves it to CoroutineExtension to make a routine of it. The function
// reference is moved, so this wrapper keeps no hold on it.
core::Ref<engine::Coroutine> startScriptRoutine(ScriptBehaviour& behaviour, core::Ref<LuaFunction> function) {
    return CoroutineExtension::StartScriptRoutine(behaviour, std::move(function));
}

bool isInvoking(const ScriptBehaviour& behaviour) { return behaviour.IsInvoking(); }
bool isInvokingNamed(const ScriptBehaviour& behaviour, const std::string& method) {
    return behaviour.IsInvoking(method);
}

// Both SetParent forms and writes to the parent property end up here, so the proxy check stands in
// one place. It runs before the transform is moved; a new way to change the parent should go
// through this function too.
void setParentKeeping(Transform& transform, Transform* parent, bool worldPositionStays) {
    TarvixSvrComponent::refuseOnProxy(&transform);
    transform.SetParent(parent, worldPositionStays);
}
// Fills in true for worldPositionStays. Setting transform.parent = p from a script is therefore
// the same as SetParent(p, true); a script that wants false has to call the two-argument form.
void setParent(Transform& transform, Transform* parent) { setParentKeeping(transform, parent, true); }
// Only switching off is checked: SetActive(false) goes through refuseOnProxy first, while
// SetActive(true) goes straight to the object. Turning an object on is thus allowed for a proxy as
// well.
void setActive(GameObject& object, bool active) {
    if (!active) TarvixSvrComponent::refuseOnProxy(&object);
    object.SetActive(active);
}
// Follows the rule of setActive for a single behaviour: enabled = false is checked against proxies
// before it takes effect, enabled = true is not.
void setEnabled(engine::Behaviour& behaviour, bool enabled) {
    if (!enabled) TarvixSvrComponent::refuseOnProxy(&behaviour);
    behaviour.SetEnabled(enabled);
}

}  // namespace

// The components of a type in every loaded scene, as a script array.
core::Ref<core::Array<core::Ref<core::Object>>> findObjectsOfType(const core::Type* type) {
    // requireType has thrown by the end of this statement if the type is null, so the plain
    // dereference when the array is made below can rely on a valid pointer.
    std::vector<core::Ref<Component>> found = GameObject::FindObjectsOfType(requireType(type));
    auto array =
        core::MakeRef<core::Array<core::Ref<core::Object>>>(static_cast<int32_t>(found.size()), *type);
    // The array was made with the length of the result, so each index written here exists: for two
    // components found, 0 and 1.
    for (size_t i = 0; i < found.size(); ++i) (*array)[static_cast<int32_t>(i)] = found[i];
    return array;
}

// The three Rotate forms are a vector of Euler angles, an axis with an angle, and an axis with an
// angle and a space. Angles are in degrees in all of them. The first two name no space and so use
// the engine's default.
void rotateBy(Transform& transform, const Vector3& eulerDegrees) { transform.Rotate(eulerDegrees); }
void rotateAbout(Transform& transform, const Vector3& axis, float degrees) {
    transform.Rotate(axis, degrees);
}
void rotateAboutIn(Transform& transform, const Vector3& axis, float degrees, engine::Space relativeTo) {
    transform.Rotate(axis, degrees, relativeTo);
}

// The destroying calls are bound to the wrappers above rather than to EngineObject directly,
// because binding the engine's functions would let scripts skip the proxy check. The name and the
// instance id need no such step and are bound straight to the members.
void regEngineObject(lua_State* L) {
    ClassBinder<EngineObject>(L, "Engine.Object")
        .staticMethod<"Destroy", &destroy, &destroyAfter>()
        .staticMethod<"DestroyImmediate", &destroyImmediate>()
        .staticMethod<"DontDestroyOnLoad", &dontDestroyOnLoad>()
        .staticMethod<"Instantiate", &instantiate, &instantiateUnder, &instantiateKeeping>()
        .staticMethod<"FindObjectsOfType", &findObjectsOfType>()
        .method<"GetInstanceID", &EngineObject::GetInstanceID>()
        .property<"name", &EngineObject::Name, &EngineObject::SetName>()
        .end();
}

// GetComponentsInChildren may be called with the type alone, and includeInactive is then false.
// GetComponentsInParent has no such default, so a script passes the flag itself. The constructor
// has three forms: no arguments, a name, or a name and a component type. SetActive goes through
// the checked wrapper, and activeSelf and activeInHierarchy have no setter, so scripts change the
// state only by that method.
void regGameObject(lua_State* L) {
    ClassBinder<GameObject>(L, "Engine.GameObject")
        .method<"SetActive", &setActive>()
        .method<"AddComponent", &addComponentOfType, &addComponentNamed>()
        .method<"GetComponent", &componentOfType, &componentNamed>()
        .method<"GetComponentInChildren", &componentInChildren, &componentInChildrenAll>()
        .method<"GetComponentInParent", &componentInParent, &componentInParentAll>()
        .method<"GetComponentsInChildren", withDefaults<&componentsInChildren, false>>()
        .method<"GetComponentsInParent", &componentsInParent>()
        .method<"SendMessage", &sendMessage, &sendMessageWith>()
        .staticMethod<"Find", &find>()
        .property<"activeSelf", &GameObject::ActiveSelf>()
        .property<"activeInHierarchy", &GameObject::ActiveInHierarchy>()
        .property<"layer", &GameObject::Layer, &GameObject::SetLayer>()
        .property<"hideFlags", &GameObject::HideFlags, &GameObject::SetHideFlags>()
        .property<"transform", &GameObject::GetTransform>()
        .constructor<&construct<GameObject>, &newNamedGameObject, &newGameObjectWith>()
        .end();
}

void regComponent(lua_State* L) {
    ClassBinder<Component>(L, "Engine.Component")
        .method<"GetComponent", &siblingOfType, &siblingNamed>()
        .method<"GetComponentInChildren", &siblingInChildren>()
        .method<"SendMessage", &componentSendMessage, &componentSendMessageWith>()
        .property<"gameObject", &Component::GetGameObject>()
        .property<"transform", &Component::GetTransform>()
        .end();
}

// Reading enabled goes directly to the engine, but writing goes through setEnabled to keep the
// proxy check. isActiveAndEnabled can only be read.
void regBehaviour(lua_State* L) {
    ClassBinder<engine::Behaviour>(L, "Engine.Behaviour")
        .property<"enabled", &engine::Behaviour::Enabled, &setEnabled>()
        .property<"isActiveAndEnabled", &engine::Behaviour::IsActiveAndEnabled>()
        .end();
}

// StopCoroutine and CancelInvoke are overloaded in the engine, so their bare address would be
// ambiguous; overload<> names the signature that is meant. CancelInvoke is bound in two forms,
// without arguments and with a method name, matching the two forms of IsInvoking.
void regScriptBehaviour(lua_State* L) {
    ClassBinder<ScriptBehaviour>(L, "Engine.ScriptBehaviour")
        .method<"StartCoroutine", &ScriptBehaviour::StartCoroutine, &startScriptRoutine>()
        .method<"StopCoroutine", overload<void(engine::Coroutine*)>(&ScriptBehaviour::StopCoroutine)>()
        .method<"StopAllCoroutines", &ScriptBehaviour::StopAllCoroutines>()
        .method<"Invoke", &ScriptBehaviour::Invoke>()
        .method<"InvokeRepeating", &ScriptBehaviour::InvokeRepeating>()
        .method<"CancelInvoke", overload<void()>(&ScriptBehaviour::CancelInvoke),
                overload<void(std::string_view)>(&ScriptBehaviour::CancelInvoke)>()
        .method<"IsInvoking", &isInvoking, &isInvokingNamed>()
        .end();
}

// Trailing arguments that scripts may leave out are given here: Translate then works in
// Space::Self, and LookAt takes (0, 1, 0) as its up vector. The setter of parent is setParent and
// not the engine's SetParent, which keeps the proxy check on property writes. root, childCount and
// lossyScale have no setter.
void regTransform(lua_State* L) {
    ClassBinder<Transform>(L, "Engine.Transform")
        .method<"SetParent", &setParent, &setParentKeeping>()
        .method<"GetChild", &Transform::GetChild>()
        .method<"Find", &Transform::Find>()
        .method<"IsChildOf", &Transform::IsChildOf>()
        .method<"GetSiblingIndex", &Transform::GetSiblingIndex>()
        .method<"SetSiblingIndex", &Transform::SetSiblingIndex>()
        .method<"TransformPoint", &Transform::TransformPoint>()
        .method<"InverseTransformPoint", &Transform::InverseTransformPoint>()
        .method<"TransformDirection", &Transform::TransformDirection>()
        .method<"InverseTransformDirection", &Transform::InverseTransformDirection>()
        .method<"Rotate", &rotateBy, &rotateAbout, &rotateAboutIn>()
        .method<"RotateAround", &Transform::RotateAround>()
        .method<"Translate", withDefaults<&Transform::Translate, engine::Space::Self>>()
        .method<"LookAt", withDefaults<&Transform::LookAt, Vector3(0, 1, 0)>>()
        .property<"parent", &Transform::Parent, &setParent>()
        .property<"root", &Transform::Root>()
        .property<"childCount", &Transform::ChildCount>()
        .property<"position", &Transform::Position, &Transform::SetPosition>()
        .property<"localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition>()
        .property<"rotation", &Transform::Rotation, &Transform::SetRotation>()
        .property<"localRotation", &Transform::LocalRotation, &Transform::SetLocalRotation>()
        .property<"eulerAngles", &Transform::EulerAngles, &Transform::SetEulerAngles>()
        .property<"localEulerAngles", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles>()
        .property<"localScale", &Transform::LocalScale, &Transform::SetLocalScale>()
        .property<"lossyScale", &Transform::LossyScale>()
        .property<"forward", &Transform::Forward, &Transform::SetForward>()
        .property<"right", &Transform::Right, &Transform::SetRight>()
        .property<"up", &Transform::Up, &Transform::SetUp>()
        .end();
}

// No constructor is bound, since a routine comes from StartCoroutine; a script can test whether it
// has finished and hand it to StopCoroutine.
void regCoroutine(lua_State* L) {
    ClassBinder<engine::Coroutine>(L, "Engine.Coroutine")
        .property<"isFinished", &engine::Coroutine::IsFinished>()
        .end();
}

// The one constructor takes the wait as a float, so a script has to state it; there is no form
// without arguments. The realtime wait below is built the same way, while the end-of-frame wait
// takes nothing.
void regWaitForSeconds(lua_State* L) {
    ClassBinder<engine::WaitForSeconds>(L, "Engine.WaitForSeconds")
        .constructor<&construct<engine::WaitForSeconds, float>>()
        .end();
}

void regWaitForSecondsRealtime(lua_State* L) {
    ClassBinder<engine::WaitForSecondsRealtime>(L, "Engine.WaitForSecondsRealtime")
        .constructor<&construct<engine::WaitForSecondsRealtime, float>>()
        .end();
}

void regWaitForEndOfFrame(lua_State* L) {
    ClassBinder<engine::WaitForEndOfFrame>(L, "Engine.WaitForEndOfFrame")
        .constructor<&construct<engine::WaitForEndOfFrame>>()
        .end();
}

}  // namespace tarvix::bridge
