// UtilCanvas: screen positions over UI canvases and the sorting-order synchronisation.
#include "platform/core/Exception.hpp"
#include "platform/uikit/Canvas.hpp"
#include "platform/uikit/RectTransformUtility.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::shell {

namespace {

using engine::Component;
using engine::EngineObject;
using engine::GameObject;
using engine::Transform;
using uikit::Canvas;

// The hook lives in a function-local static, so it is built on first use and can be set while
// other translation units are still initialising. It stays empty until SetSortingOrderHook assigns
// one.
Util::SortingOrderHook& sortingHook() {
    static Util::SortingOrderHook hook;
    return hook;
}

// The nearest canvas at or above `node`.
Canvas* canvasAbove(Transform* node) {
    // The search includes the starting node itself, so a caller interested in ancestors alone has
    // to pass the parent. A null start falls straight through to null.
    for (; node; node = node->Parent())
        if (auto* canvas = node->GetGameObject()->GetComponent<Canvas>()) return canvas;
    return nullptr;
}

// Every component of `type` in the subtree, active or not, parents before children.
void collect(Transform* node, const core::Type& type, std::vector<Component*>& found) {
    // A node's own components go in before the recursion, which gives the parents-first order. The
    // vector receives raw pointers and keeps nothing alive.
    for (const core::Ref<Component>& component : node->GetGameObject()->GetComponents(type))
        found.push_back(component.get());
    for (int32_t i = 0; i < node->ChildCount(); ++i) collect(node->GetChild(i), type, found);
}

}  // namespace

// Projects the position to the screen through `camera`, then maps that screen point back onto the
// plane of `transform`.
core::Vector3 Util::CalculateScreenPosition(const core::Vector3& position, engine::Camera* camera,
                                            uikit::Canvas* canvas, engine::RectTransform* transform) {
    if (!EngineObject::IsAlive(canvas) || !EngineObject::IsAlive(transform))
        throw core::Exception(core::ExceptionKind::NullReference,
                              "CalculateScreenPosition: the canvas or rectangle is null");
    const core::Vector2 screen = uikit::RectTransformUtility::WorldToScreenPoint(camera, position);
    // This zero vector is also the result for a render mode that none of the cases handles.
    core::Vector3 world(0, 0, 0);
    switch (canvas->GetRenderMode()) {
        case uikit::RenderMode::ScreenSpaceOverlay:
            // An overlay canvas is drawn without a camera, so null goes in here, whereas the other
            // two modes use the canvas's own world camera rather than `camera`.
            uikit::RectTransformUtility::ScreenPointToWorldPointInRectangle(*transform, screen, nullptr,
                                                                            world);
            break;
        case uikit::RenderMode::ScreenSpaceCamera:
        case uikit::RenderMode::WorldSpace:
            uikit::RectTransformUtility::ScreenPointToWorldPointInRectangle(*transform, screen,
                                                                            canvas->WorldCamera(), world);
            break;
    }
    return world;
}

void Util::CalculateScreenPositionEx(float x, float y, float z, engine::Camera* camera, uikit::Canvas* canvas,
                                     engine::RectTransform* transform, float& rx, float& ry, float& rz) {
    const core::Vector3 world = CalculateScreenPosition({x, y, z}, camera, canvas, transform);
    rx = world.x;
    ry = world.y;
    rz = world.z;
}

void Util::SetSortingOrderHook(SortingOrderHook hook) { sortingHook() = std::move(hook); }

void Util::SyncLayer(Transform* go, int32_t layer, bool useParent) {
    if (!EngineObject::IsAlive(go)) return;
    // Rounds the parent canvas's order down to its hundred, so 250 gives a layer of 200. The
    // passed layer stays in force when no canvas lies above.
    if (useParent)
        if (Canvas* above = canvasAbove(go->Parent())) layer = above->SortingOrder() / 100 * 100;
    std::vector<Component*> canvases;
    collect(go, Canvas::StaticType(), canvases);
    for (Component* component : canvases) {
        auto* canvas = static_cast<Canvas*>(component);
        canvas->SetOverrideSorting(true);  // from here on SortingOrder() is the canvas's own order
        // The last two digits are the canvas's place within its group: order 317 moved to layer
        // 500 becomes 517. Syncing again with 500 yields 517 once more.
        const int32_t withinGroup = canvas->SortingOrder() % 100;
        canvas->SetSortingOrder(layer + withinGroup);
    }
    const SortingOrderHook& hook = sortingHook();
    // Without a complete hook the canvases above are still updated, and just the second pass is
    // skipped.
    if (!hook.type || !hook.setOrder) return;
    std::vector<Component*> offsetters;
    collect(go, *hook.type, offsetters);
    // This pass has to follow the canvas loop, because it hands each offsetter the order that its
    // nearest canvas has just received. A canvas on the offsetter's own object counts as the
    // nearest.
    for (Component* offsetter : offsetters)
        if (Canvas* canvas = canvasAbove(offsetter->GetTransform()))
            hook.setOrder(*offsetter, canvas->SortingOrder());
}

// A dead object is passed on as null, which the Transform overload ignores silently.
void Util::SyncLayer(GameObject* go, int32_t layer, bool useParent) {
    SyncLayer(EngineObject::IsAlive(go) ? go->GetTransform() : nullptr, layer, useParent);
}

}  // namespace tarvix::shell
