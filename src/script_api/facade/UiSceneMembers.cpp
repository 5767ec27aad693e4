// UiSceneMembers: hierarchy searches, rectangle geometry through the UI camera, input validation and
// the animation shortcuts.
#include "script_api/facade/UiSceneMembers.hpp"

#include <array>
#include <cmath>
#include <vector>

#include "platform/core/Exception.hpp"
#include "platform/uikit/RectTransformUtility.hpp"
#include "shell/anchors/LogicManager.hpp"
#include "shell/pointer/TriggerListeners.hpp"
#include "shell/util/RequireAlive.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::script_api {

namespace {

using core::Vector2;
using core::Vector3;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;

// The first node, in depth-first order of `root`'s hierarchy (the root first, children in order),
// for which `found` gives an object; walked without recursion, so depth costs no native stack.
template <class Found>
GameObject* firstDepthFirst(Transform& root, Found found) {
    // Used as a stack of nodes still to visit. It holds plain pointers, so `found` must not
    // destroy or move nodes during the walk.
    std::vector<Transform*> pending{&root};
    while (!pending.empty()) {
        Transform* node = pending.back();
        pending.pop_back();
        if (GameObject* go = found(*node)) return go;
        // Children are pushed last to first because the stack gives back the newest entry first.
        // For a root with children A and B, where A has a child A1, the visits run root, A, A1, B.
        for (int32_t i = node->ChildCount(); i-- > 0;) pending.push_back(node->GetChild(i));
    }
    return nullptr;
}

// The camera is fetched on every call rather than cached, so a replaced camera is picked up.
// `operation` names the calling member in the failure.
engine::Camera& uiCamera(const char* operation) {
    return shell::RequireAlive(shell::LogicManager::UiCamera(), operation, "UI camera");
}

// The UI camera when there is one; null stands for an overlay canvas in the conversions.
const engine::Camera* uiCameraOrOverlay() {
    // A camera that has been destroyed may still have a non-null pointer; the check turns it into
    // null, so the conversions never receive a dead object.
    engine::Camera* camera = shell::LogicManager::UiCamera();
    return engine::EngineObject::IsAlive(camera) ? camera : nullptr;
}

// The same camera must serve both steps: the corner is projected to the screen with it, and the
// parent's rectangle is tested against that screen point with it.
bool cornerInside(const RectTransform& parent, const Vector3& corner, const engine::Camera* camera) {
    const Vector2 screen = uikit::RectTransformUtility::WorldToScreenPoint(camera, corner);
    return uikit::RectTransformUtility::RectangleContainsScreenPoint(parent, screen, camera);
}

// The live component of exactly class T on `go`, or null.
template <class T>
T* liveListener(GameObject& go) {
    T* listener = go.GetComponent<T>();
    return engine::EngineObject::IsAlive(listener) ? listener : nullptr;
}

// Characters beyond U+FFFF arrive as two units in this range: U+1F600 is 0xD83D followed by
// 0xDE00, and both test true.
bool isSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

}  // namespace

// A null or destroyed object is ignored here, while the other members that take an object or
// component fail on one. Each branch returns after its call, so at most one listener receives the
// click even when the object carries several.
void UiSceneMembers::OnPointerClickRayTargetButton(float, float, float, GameObject* go) {
    if (!engine::EngineObject::IsAlive(go)) return;
    const core::Ref<uikit::PointerEventData> data = core::MakeRef<uikit::PointerEventData>();
    if (auto* click = liveListener<shell::PointerClickEventTriggerListener>(*go))
        return click->OnPointerClick(data.get());
    if (auto* combined = liveListener<shell::PointUpAndDownAndClickTriggerListener>(*go))
        return combined->OnPointerClick(data.get());
    if (auto* up = liveListener<shell::PointerUpEventTriggerListener>(*go))
        return up->OnPointerUp(data.get());
    if (auto* down = liveListener<shell::PointerDownEventTriggerListener>(*go))
        down->OnPointerDown(data.get());
}

// Compares the whole name and does not look at the active state. Gives null when no node matches.
GameObject* UiSceneMembers::FindIncludeInactive(GameObject* parent, const std::string& name) {
    return firstDepthFirst(*shell::Util::TransformOf(parent, "FindIncludeInactive"), [&](Transform& node) {
        return node.GetGameObject()->Name() == name ? node.GetGameObject() : nullptr;
    });
}

// Each visited node is asked for a child of that name, so the name of `go` itself is not compared.
// If `go` has children A and X, and A has its own X, the direct child X is returned, whereas
// FindIncludeInactive would reach the one under A first.
GameObject* UiSceneMembers::DeepFindChild(GameObject* go, const std::string& name) {
    return firstDepthFirst(*shell::Util::TransformOf(go, "DeepFindChild"), [&](Transform& node) {
        Transform* found = node.Find(name);
        return found ? found->GetGameObject() : nullptr;
    });
}

float UiSceneMembers::GetRectTransformWidth(GameObject* go) {
    const std::array<Vector3, 4> corners =
        shell::Util::RectOf(go, "GetRectTransformWidth")->GetLocalCorners();
    // With the pivot inside the rectangle the left edge is at zero or below, so its absolute value
    // is the part left of the pivot. A width of 200 with a centred pivot gives 100 + 100; with the
    // pivot on the left edge, 0 + 200.
    return std::fabs(corners[0].x) + corners[2].x;
}

float UiSceneMembers::GetRectTransformHeight(GameObject* go) {
    const std::array<Vector3, 4> corners =
        shell::Util::RectOf(go, "GetRectTransformHeight")->GetLocalCorners();
    // Corner 1 is the top-left. A height of 50 with the pivot on the top edge gives 50 + 0.
    return std::fabs(corners[0].y) + corners[1].y;
}

Vector3 UiSceneMembers::UiWorldToScreen(float x, float y, float z) {
    return uiCamera("UiWorldToScreen").WorldToScreenPoint({x, y, z});
}

Vector3 UiSceneMembers::UiScreenToWorld(float x, float y, float z) {
    return uiCamera("UiScreenToWorld").ScreenToWorldPoint({x, y, z});
}

// Works without a UI camera, unlike UiScreenToWorld, because a null camera is passed on as an
// overlay canvas.
Vector2 UiSceneMembers::UIScrenPointToLocalPointInRectangle(RectTransform* rect, float x, float y) {
    Vector2 local;
    uikit::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        shell::RequireAlive(rect, "UIScrenPointToLocalPointInRectangle", "rectangle"), {x, y},
        uiCameraOrOverlay(), local);
    return local;
}

bool UiSceneMembers::ChildIsVisibleForRectTransform(GameObject* parent, GameObject* child) {
    const RectTransform& parentRect = *shell::Util::RectOf(parent, "ChildIsVisibleForRectTransform");
    const std::array<Vector3, 4> corners =
        shell::Util::RectOf(child, "ChildIsVisibleForRectTransform")->GetWorldCorners();
    const engine::Camera* camera = uiCameraOrOverlay();
    // One corner inside is enough, so a partly shown child counts: with a parent covering 0 to 100
    // on both screen axes, a child from (80, 20) to (120, 60) is visible through its bottom-left
    // corner.
    return cornerInside(parentRect, corners[0], camera) || cornerInside(parentRect, corners[2], camera);
}

void UiSceneMembers::SetPosByRectTranform(RectTransform* rect, float x, float y) {
    shell::RequireAlive(rect, "SetPosByRectTranform", "rectangle").SetAnchoredPosition({x, y});
}

// Decides from the added character alone; the text and the index are part of the signature but are
// not read. Both halves of a surrogate pair are rejected, each in its own call.
char16_t UiSceneMembers::ValidateInput(const std::string&, int32_t, char16_t addedChar) {
    return isSurrogate(addedChar) ? u'\0' : addedChar;
}

void UiSceneMembers::PlayAnima(engine::Animation* anim, const std::string& name) {
    engine::Animation& animation = shell::RequireAlive(anim, "PlayAnima", "animation");
    // A missing clip is skipped quietly, while a null or destroyed component has already failed
    // above.
    if (animation.GetClip(name)) animation.Play(name);
}

void UiSceneMembers::RePlayAnimation(engine::Animation* anim, const std::string& name) {
    engine::Animation& animation = shell::RequireAlive(anim, "RePlayAnimation", "animation");
    if (!animation.GetClip(name)) return;
    animation.Play(name);
    // Set after Play, so that it is the clip just started that is put back to time 0.
    animation.SetTime(0);
}

// The quoted names are the contract with the scripts; a C++ method can be renamed as long as its
// string stays the same.
void UiSceneMembers::addMembers(Export2LuaBinder& cls) {
    cls.staticMethod<"OnPointerClickRayTargetButton", &OnPointerClickRayTargetButton>()
        .staticMethod<"FindIncludeInactive", &FindIncludeInactive>()
        .staticMethod<"DeepFindChild", &DeepFindChild>()
        .staticMethod<"GetRectTransformWidth", &GetRectTransformWidth>()
        .staticMethod<"GetRectTransformHeight", &GetRectTransformHeight>()
        .staticMethod<"UiWorldToScreen", &UiWorldToScreen>()
        .staticMethod<"UiScreenToWorld", &UiScreenToWorld>()
        // The misspelt names are the scripts' own.
        .staticMethod<"UIScrenPointToLocalPointInRectangle", &UIScrenPointToLocalPointInRectangle>()
        .staticMethod<"ChildIsVisibleForRectTransform", &ChildIsVisibleForRectTransform>()
        .staticMethod<"SetPosByRectTranform", &SetPosByRectTranform>()
        .staticMethod<"ValidateInput", &ValidateInput>()
        .staticMethod<"PlayAnima", &PlayAnima>()
        .staticMethod<"RePlayAnimation", &RePlayAnimation>();
}

}  // namespace tarvix::script_api
