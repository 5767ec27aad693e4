// UtilWrapper: the script class "Util". Forms taking a transform come before those taking a
// component or a scene object, so that the closest fit is chosen.
#include "bridge/binding/Bind.hpp"
#include "bridge/binding/StaticClass.hpp"
#include "platform/core/Exception.hpp"
#include "platform/engine/RectTransform.hpp"
#include "shell/binders/ShellBindings.hpp"
#include "shell/device/DeviceBindings.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::shell {

namespace {

using engine::Component;
using engine::EngineObject;
using engine::GameObject;
using engine::Transform;
using U = Util;

// Builds the Lua class Util from the static functions of the C++ Util. Free functions give a call
// one fixed signature, and some also fill in the component type or turn the target into a
// transform first; operations that need none of this are bound by their own address. regUtil lists
// the forms of a name side by side, and their order matters for the choice between them. The open
// chain then goes through DeviceBindings::addUtilMembers, which can extend the same class before
// end() closes it.
const core::Type& component() { return Component::StaticType(); }

// The generic operations, with the general component type.
Component* getT(Transform* go, const std::string& subnode) { return U::Get(go, subnode, component()); }
// The wanted type is fixed to component(), so a script passes only the start object and the
// subnode, and the result is typed as the general Component.
Component* getC(Component* go, const std::string& subnode) { return U::Get(go, subnode, component()); }
Component* getG(GameObject* go, const std::string& subnode) { return U::Get(go, subnode, component()); }
Component* addT(Transform* go) { return U::Add(go, component()); }
Component* addG(GameObject* go) { return U::Add(go, component()); }
// The search flag stays a required parameter here, and only the type is filled in.
Component* inParentC(Component* obj, bool includeInactive) {
    return U::GetComponentInParentEx(obj, includeInactive, component());
}
Component* inParentG(GameObject* obj, bool includeInactive) {
    return U::GetComponentInParentEx(obj, includeInactive, component());
}

// Child and Peer answer with a GameObject whichever kind of object the search starts from.
GameObject* childT(Transform* go, const std::string& s) { return U::Child(go, s); }
GameObject* childG(GameObject* go, const std::string& s) { return U::Child(go, s); }
GameObject* peerT(Transform* go, const std::string& s) { return U::Peer(go, s); }
GameObject* peerG(GameObject* go, const std::string& s) { return U::Peer(go, s); }
// Unlike Child and Peer, both forms of FindChildGlobal answer with a Transform, even when the
// search starts from a GameObject.
Transform* findT(Transform* t, const std::string& name) { return U::FindChildGlobal(t, name); }
Transform* findG(GameObject* t, const std::string& name) { return U::FindChildGlobal(t, name); }

// The source is a reference and so must be an existing object, while the parent is a pointer and
// can be null. The result is a Ref, not a plain pointer as in the lookups above.
core::Ref<EngineObject> instantiate(const EngineObject& source, Transform* parent, bool stays,
                                    const std::string& category) {
    return U::TracedInstantiate(source, parent, stays, category);
}
// The short form leaves parent and flag to Util. It is a function of its own because default
// arguments are not part of a function's address, so the binder could not see them.
core::Ref<GameObject> instantiateGo(const GameObject& source) { return U::TracedInstantiateGo(source); }
// Parent and stays flag come as a pair; there is no form that takes the parent alone.
core::Ref<GameObject> instantiateGoUnder(const GameObject& source, Transform* parent, bool stays) {
    return U::TracedInstantiateGo(source, parent, stays);
}
// Registered under one name with destroyAfter, which makes the delay t an optional last argument
// for scripts.
void destroy(EngineObject* obj) { U::TracedDestroy(obj); }
void destroyAfter(EngineObject* obj, float t) { U::TracedDestroy(obj, t); }
// Leaves out the assets flag, so the choice for that case stays with Util; destroyImmediateAssets
// passes the script's own value.
void destroyImmediate(EngineObject* obj) { U::TracedDestroyImmediate(obj); }
void destroyImmediateAssets(EngineObject* obj, bool assets) { U::TracedDestroyImmediate(obj, assets); }
void destroyObject(EngineObject* obj) { U::TracedDestroyObject(obj); }
void destroyObjectAfter(EngineObject* obj, float t) { U::TracedDestroyObject(obj, t); }

// The number and the vector test share the script name IsZero, and the argument's type tells them
// apart.
bool isZero(float a) { return U::IsZero(a); }
bool isZeroV(const core::Vector3& v) { return U::IsZero(v); }
// The four forms of AlmostEquals differ only in their operand type. Each takes two operands of the
// same type, so a Vector2 is never compared with a Vector3 here.
bool almost(float a, float b) { return U::AlmostEquals(a, b); }
bool almost2(const core::Vector2& a, const core::Vector2& b) { return U::AlmostEquals(a, b); }
bool almost3(const core::Vector3& a, const core::Vector3& b) { return U::AlmostEquals(a, b); }
bool almost4(const core::Vector4& a, const core::Vector4& b) { return U::AlmostEquals(a, b); }

// Scene-object forms of the transform operations.
template <auto Op, class... Args>
auto onObject(GameObject* go, Args... args) {
    // Finds the object's transform first and then runs the operation used for a Transform, so both
    // forms share one implementation. With Op = setRotationXyzw and four floats, a call (go, x, y,
    // z, w) becomes setRotationXyzw(transform, x, y, z, w). Args has to be spelled out in regUtil,
    // since the compiler does not derive it from Op. Arguments are held by value, so the
    // quaternion that setRotationQ takes by reference lives until Op returns.
    return Op(U::TransformOf(go, "Util"), args...);
}
// The getters take a transform or a scene object in one form, so that scripts pass only that and
// receive the numbers as extra results.
template <void (*Op)(Transform*, float&, float&, float&)>
void getter(EngineObject* target, float& x, float& y, float& z) {
    // Op accepts only a Transform, so a scene object is recognised first and replaced by its
    // transform; the cast below would not do that for it.
    if (auto* go = dynamic_cast<GameObject*>(target)) return Op(U::TransformOf(go, "Util"), x, y, z);
    // A target that is neither a scene object nor a transform, or is null, makes this cast give
    // null, and Op is then called with a null Transform.
    Op(dynamic_cast<Transform*>(target), x, y, z);
}

// This and the next five functions are each used twice in regUtil: directly for a Transform, and
// as the Op of onObject for a GameObject.
bool scaleZeroT(Transform* t) { return U::IsScaleZero(t); }
void invalidT(Transform* t) { U::SetInvalidPos(t); }
void initPosT(Transform* t) { U::SetInitPos(t); }
void initLocalPosT(Transform* t) { U::SetInitLocalPos(t); }
void initEulerT(Transform* t) { U::SetInitLocalEuler(t); }
void scaleZeroSetT(Transform* t) { U::SetLocalScaleZero(t); }
void scaleOneT(Transform* t) { U::SetLocalScaleOne(t); }
// SetRotation is overloaded, so its bare address would be ambiguous. Three floats, four floats and
// a quaternion each get a named function, which onObject can then take as its Op.
void setRotationEuler(Transform* t, float x, float y, float z) { U::SetRotation(t, x, y, z); }
void setRotationXyzw(Transform* t, float x, float y, float z, float w) { U::SetRotation(t, x, y, z, w); }
void setRotationQ(Transform* t, const core::Quaternion& q) { U::SetRotation(t, q); }
// The local rotation has two forms, three floats or a quaternion; four separate numbers are
// offered for SetRotation only.
void setLocalRotationEuler(Transform* t, float x, float y, float z) { U::SetLocalRotation(t, x, y, z); }
void setLocalRotationQ(Transform* t, const core::Quaternion& q) { U::SetLocalRotation(t, q); }

// Listed ahead of invalidT in regUtil, so that a rectangle is tried against its own form before
// the Transform one.
void invalidRect(engine::RectTransform* r) { U::SetInvalidPos(r); }
bool validRect(engine::RectTransform* r) { return U::IsValidPos(r); }
// IsValidPos is bound for rectangles and transforms only, while SetInvalidPos also has a
// scene-object form.
bool validT(Transform* t) { return U::IsValidPos(t); }
void renderLayerT(Transform* t, int32_t layer) { U::SetRenderLayer(t, layer); }
void renderLayerG(GameObject* go, int32_t layer) { U::SetRenderLayer(go, layer); }
void viewValidR(engine::RectTransform* r) { U::SetViewValid(r); }
void viewValidG(GameObject* go) { U::SetViewValid(go); }
// The sizes w and h are needed only to make a view invalid; the SetViewValid forms take the target
// alone.
void viewInvalidR(engine::RectTransform* r, float w, float h) { U::SetViewInvalid(r, w, h); }
void viewInvalidG(GameObject* go, float w, float h) { U::SetViewInvalid(go, w, h); }
bool inCameraV(engine::Camera* cam, const core::Vector3& p) { return U::IsAPointInACamera(cam, p); }
// Lets a script pass the point as three numbers without building a vector first.
bool inCameraXyz(engine::Camera* cam, float x, float y, float z) {
    return U::IsAPointInACamera(cam, x, y, z);
}
// The child of Contains as a rectangle, a transform or a scene object, in one form.
int32_t contains(engine::RectTransform* container, EngineObject* child) {
    // The scene object is tested first because it has its own Contains overload. Any other child
    // goes on as a Transform, and one that is not a Transform, or is null, arrives there as a null
    // pointer.
    if (auto* go = dynamic_cast<GameObject*>(child)) return U::Contains(container, go);
    return U::Contains(container, dynamic_cast<Transform*>(child));
}
void syncLayerT(Transform* go, int32_t layer, bool useParent) { U::SyncLayer(go, layer, useParent); }
void syncLayerG(GameObject* go, int32_t layer, bool useParent) { U::SyncLayer(go, layer, useParent); }

bool lineIntersect(const core::Vector2& a, const core::Vector2& b, const core::Vector2& c,
                   const core::Vector2& d) {
    return U::LineIntersect(a, b, c, d);
}
// Both forms of Random take two numbers, so only the kind of number can tell them apart. randomInt
// is listed first, and swapping the two could change which form whole numbers reach.
int32_t randomInt(int32_t min, int32_t max) { return U::Random(min, max); }
float randomFloat(float min, float max) { return U::Random(min, max); }

// Narrows an event of unknown payload to one that carries a float. Adding and removing both go
// through here, so they accept exactly the same events.
engine::EngineEvent<float>& numberEvent(engine::EngineEventBase* evt) {
    // The pointer form of dynamic_cast gives null instead of throwing, both for a null event and
    // for one with another payload. An EngineEvent<float> passes, while an event carrying a string
    // ends in the Argument exception below.
    auto* typed = dynamic_cast<engine::EngineEvent<float>*>(evt);
    if (!typed)
        throw core::Exception(core::ExceptionKind::Argument, "expects an event that carries one number");
    return *typed;
}
// The wrapper owns its Ref to the function and moves it on, since it has no further use for it.
void addLuaEvent(engine::EngineEventBase* evt, core::Ref<bridge::LuaFunction> fun) {
    U::AddLuaEvent(numberEvent(evt), std::move(fun));
}
// Here fun is passed without a move. The event has to pass the same float check as when the
// listener was added.
void removeLuaEvent(engine::EngineEventBase* evt, core::Ref<bridge::LuaFunction> fun) {
    U::RemoveLuaEvent(numberEvent(evt), fun);
}

// The arguments come as a span, which views values owned by the caller, so they must stay alive
// until the call returns. The result is a single Var.
core::Var callMethod(const std::string& module, const std::string& func, std::span<const core::Var> args) {
    return U::CallMethod(module, func, args);
}
// Takes the same arguments as callMethod and differs only in the Util function it forwards to.
core::Var pcallMethod(const std::string& module, const std::string& func, std::span<const core::Var> args) {
    return U::PCallMethod(module, func, args);
}

}  // namespace

// When a form is added to a name, its place counts: the more specific parameter type goes first,
// as with the rectangle before the transform in SetInvalidPos. Overloaded functions need a wrapper
// with one signature, while a function with a single signature can be listed by its address.
void regUtil(lua_State* L) {
    // The whole chain is evaluated as the argument before addUtilMembers runs, so the device
    // members follow those listed here. end() is called on what addUtilMembers returns, so that
    // function must hand back a binder that is still open.
    DeviceBindings::addUtilMembers(
        bridge::ClassBinder<bridge::StaticClass<"Util">>(L, "Util")
            .field<"Epsilon", &U::Epsilon>()
            // hierarchy and components
            .staticMethod<"Child", &childT, &childG>()
            .staticMethod<"Peer", &peerT, &peerG>()
            .staticMethod<"FindChildGlobal", &findT, &findG>()
            .staticMethod<"ClearChild", &U::ClearChild>()
            .staticMethod<"Get", &getT, &getC, &getG>()
            .staticMethod<"Add", &addT, &addG>()
            .staticMethod<"GetComponentInParentEx", &inParentC, &inParentG>()
            .staticMethod<"SetLayerRecursively", &U::SetLayerRecursively>()
            .staticMethod<"SetRenderLayer", &renderLayerT, &renderLayerG>()
            .staticMethod<"PlayAnimation", &U::PlayAnimation>()
            .staticMethod<"RemoveAnimation", &U::RemoveAnimation>()
            .staticMethod<"GetTextureTemporary", &U::GetTextureTemporary>()
            .staticMethod<"TracedInstantiate", &instantiate>()
            .staticMethod<"TracedInstantiateGo", &instantiateGo, &instantiateGoUnder>()
            .staticMethod<"TracedDestroy", &destroy, &destroyAfter>()
            .staticMethod<"TracedDestroyGo", &U::TracedDestroyGo>()
            .staticMethod<"TracedDestroyImmediate", &destroyImmediate, &destroyImmediateAssets>()
            .staticMethod<"TracedDestroyObject", &destroyObject, &destroyObjectAfter>()
            // tolerances, parking and placement
            .staticMethod<"IsZero", &isZero, &isZeroV>()
            .staticMethod<"AlmostEquals", &almost, &almost2, &almost3, &almost4>()
            .staticMethod<"AlmostLarge", &U::AlmostLarge>()
            .staticMethod<"IsScaleZero", &scaleZeroT, &onObject<&scaleZeroT>>()
            .staticMethod<"SetInvalidPos", &invalidRect, &invalidT, &onObject<&invalidT>>()
            .staticMethod<"SetInvalidLocalPos", &U::SetInvalidLocalPos>()
            .staticMethod<"IsValidPos", &validRect, &validT>()
            .staticMethod<"IsValidLocalPos", &U::IsValidLocalPos>()
            .staticMethod<"SetInitPos", &initPosT, &onObject<&initPosT>>()
            .staticMethod<"SetInitLocalPos", &initLocalPosT, &onObject<&initLocalPosT>>()
            .staticMethod<"SetInitLocalEuler", &initEulerT, &onObject<&initEulerT>>()
            .staticMethod<"SetLocalScaleZero", &scaleZeroSetT, &onObject<&scaleZeroSetT>>()
            .staticMethod<"SetLocalScaleOne", &scaleOneT, &onObject<&scaleOneT>>()
            .staticMethod<"MatchTransform", &U::MatchTransform>()
            .staticMethod<"SetPosition", &U::SetPosition, &onObject<&U::SetPosition, float, float, float>>()
            .staticMethod<"SetLocalPosition", &U::SetLocalPosition,
                          &onObject<&U::SetLocalPosition, float, float, float>>()
            .staticMethod<"SetRotation", &setRotationEuler, &setRotationXyzw, &setRotationQ,
                          &onObject<&setRotationEuler, float, float, float>,
                          &onObject<&setRotationXyzw, float, float, float, float>,
                          &onObject<&setRotationQ, core::Quaternion>>()
            .staticMethod<"LookRotation", &U::LookRotation,
                          &onObject<&U::LookRotation, float, float, float>>()
            .staticMethod<"SetLocalRotation", &setLocalRotationEuler, &setLocalRotationQ,
                          &onObject<&setLocalRotationEuler, float, float, float>,
                          &onObject<&setLocalRotationQ, core::Quaternion>>()
            .staticMethod<"LookLocalRotation", &U::LookLocalRotation,
                          &onObject<&U::LookLocalRotation, float, float, float>>()
            .staticMethod<"SetLocalScale", &U::SetLocalScale,
                          &onObject<&U::SetLocalScale, float, float, float>>()
            .staticMethod<"SetLocalEulerAngles", &U::SetLocalEulerAngles,
                          &onObject<&U::SetLocalEulerAngles, float, float, float>>()
            .staticMethod<"GetPosition", &getter<&U::GetPosition>>()
            .staticMethod<"GetLocalPosition", &getter<&U::GetLocalPosition>>()
            .staticMethod<"GetLocalScale", &getter<&U::GetLocalScale>>()
            .staticMethod<"GetLocalEulerAngles", &getter<&U::GetLocalEulerAngles>>()
            // UI rectangles and camera views
            .staticMethod<"SetAnchoredPosition3D", &U::SetAnchoredPosition3D>()
            .staticMethod<"SetAnchoredPosition", &U::SetAnchoredPosition>()
            .staticMethod<"SetSizeDelta", &U::SetSizeDelta>()
            .staticMethod<"SetAnchorMax", &U::SetAnchorMax>()
            .staticMethod<"SetAnchorMin", &U::SetAnchorMin>()
            .staticMethod<"SetPivot", &U::SetPivot>()
            .staticMethod<"SetOffsetMax", &U::SetOffsetMax>()
            .staticMethod<"SetOffsetMin", &U::SetOffsetMin>()
            .staticMethod<"GetAnchoredPosition3D", &U::GetAnchoredPosition3D>()
            .staticMethod<"GetAnchoredPosition", &U::GetAnchoredPosition>()
            .staticMethod<"GetSizeDelta", &U::GetSizeDelta>()
            .staticMethod<"GetAnchorMax", &U::GetAnchorMax>()
            .staticMethod<"GetAnchorMin", &U::GetAnchorMin>()
            .staticMethod<"GetPivot", &U::GetPivot>()
            .staticMethod<"GetOffsetMax", &U::GetOffsetMax>()
            .staticMethod<"GetOffsetMin", &U::GetOffsetMin>()
            .staticMethod<"GetRectWidth", &U::GetRectWidth>()
            .staticMethod<"GetRectHeight", &U::GetRectHeight>()
            .staticMethod<"Center", &U::Center>()
            .staticMethod<"Top", &U::Top>()
            .staticMethod<"LeftCenter", &U::LeftCenter>()
            .staticMethod<"MatchRect", &U::MatchRect>()
            .staticMethod<"SetViewValid", &viewValidR, &viewValidG>()
            .staticMethod<"SetViewValidMax", &U::SetViewValidMax>()
            .staticMethod<"SetViewInvalid", &viewInvalidR, &viewInvalidG>()
            .staticMethod<"CopyRect", &U::CopyRect>()
            .staticMethod<"IsAPointInACamera", &inCameraV, &inCameraXyz>()
            .staticMethod<"Contains", &contains>()
            .staticMethod<"CalculateScreenPosition", &U::CalculateScreenPosition>()
            .staticMethod<"CalculateScreenPositionEx", &U::CalculateScreenPositionEx>()
            .staticMethod<"SyncLayer", &syncLayerT, &syncLayerG>()
            .staticMethod<"Raycast", &U::Raycast>()
            .staticMethod<"LineIntersect", &lineIntersect>()
            .staticMethod<"RotationMatrix", &U::RotationMatrix>()
            .staticMethod<"GetMouseButton", &U::GetMouseButton>()
            .staticMethod<"GetMouseButtonUp", &U::GetMouseButtonUp>()
            .staticMethod<"GetTouchCount", &U::GetTouchCount>()
            // time, numbers, texts, digests
            .staticMethod<"GetCurMilliseconds", &U::GetCurMilliseconds>()
            .staticMethod<"GetNow", &U::GetNow>()
            .staticMethod<"GetTimeStamp", &U::GetTimeStamp>()
            .staticMethod<"GetTime", &U::GetTime>()
            .staticMethod<"Int", &U::Int>()
            .staticMethod<"Long", &U::Long>()
            .staticMethod<"Float", &U::Float>()
            .staticMethod<"Random", &randomInt, &randomFloat>()
            .staticMethod<"Uid", &U::Uid>()
            .staticMethod<"IpToLong", &U::IpToLong>()
            .staticMethod<"HexToColor", &U::HexToColor>()
            .staticMethod<"BuildWaveNameString", &U::BuildWaveNameString>()
            .staticMethod<"BuildMinuteSecondsString", &U::BuildMinuteSecondsString>()
            .staticMethod<"GetFileText", &U::GetFileText>()
            .staticMethod<"Log", &U::Log>()
            .staticMethod<"LogWarning", &U::LogWarning>()
            .staticMethod<"LogError", &U::LogError>()
            .staticMethod<"md5", &U::md5>()
            .staticMethod<"md5file", &U::md5file>()
            .staticMethod<"GetMD5Str", &U::GetMD5Str>()
            // calls into scripts and the memory sweep
            .staticMethod<"CallMethod", &callMethod>()
            .staticMethod<"PCallMethod", &pcallMethod>()
            .staticMethod<"GetFamilyPosName", &U::GetFamilyPosName>()
            .staticMethod<"AddLuaEvent", &addLuaEvent>()
            .staticMethod<"RemoveLuaEvent", &removeLuaEvent>()
            .staticMethod<"AddClearMemoryAction", &U::AddClearMemoryAction>()
            .staticMethod<"RemoveClearMemoryAction", &U::RemoveClearMemoryAction>()
            .staticMethod<"ClearMemory", &U::ClearMemory>())
        .end();
}

}  // namespace tarvix::shell
