// UiSceneMembers: the script facade's members for finding scene objects, UI rectangles and their
// coordinates through the UI camera, synthetic clicks, input validation and animation shortcuts.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/engine/Animation.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/RectTransform.hpp"
#include "script_api/export/Export2Lua.hpp"

namespace tarvix::script_api {

// Main thread only. The UI camera is LogicManager's; the members that need one fail without it.
class UiSceneMembers {
public:
    UiSceneMembers() = delete;

    // Feeds a click to the first listener of `go` found, read-only, in this order: a click listener
    // (the click-only class, which also selects the object, then the combined down/up/click one),
    // an up-only listener, a down-only listener; each takes it through its own entry point with fresh
    // event data. Nothing when `go` has none. The coordinates are not read.
    static void OnPointerClickRayTargetButton(float x, float y, float z, engine::GameObject* go);

    // The first object named `name` of the hierarchy of `parent`, inactive ones included: `parent`
    // first, then its descendants depth first in child order.
    static engine::GameObject* FindIncludeInactive(engine::GameObject* parent, const std::string& name);
    // The child (or slash path) `name` below `go`; when there is none, the same search from each child
    // in child order, depth first.
    static engine::GameObject* DeepFindChild(engine::GameObject* go, const std::string& name);

    // From the local corners: |x| of the bottom-left plus x of the top-right (height: the y values of
    // the bottom-left and the top-left).
    static float GetRectTransformWidth(engine::GameObject* go);
    static float GetRectTransformHeight(engine::GameObject* go);

    static core::Vector3 UiWorldToScreen(float x, float y, float z);
    // z is the distance from the camera.
    static core::Vector3 UiScreenToWorld(float x, float y, float z);
    // Whether the point lies inside the rectangle is not told.
    static core::Vector2 UIScrenPointToLocalPointInRectangle(engine::RectTransform* rect, float x, float y);
    // The bottom-left world corner of the child's rectangle on the screen inside the parent's
    // rectangle; else the same with the top-right corner.
    static bool ChildIsVisibleForRectTransform(engine::GameObject* parent, engine::GameObject* child);
    static void SetPosByRectTranform(engine::RectTransform* rect, float x, float y);

    // 0 (rejects the character) for half of a surrogate pair, else `addedChar`.
    static char16_t ValidateInput(const std::string& text, int32_t charIndex, char16_t addedChar);

    // Plays the clip of that name when the component has one.
    static void PlayAnima(engine::Animation* anim, const std::string& name);
    // Plays it from its start when the component has it.
    static void RePlayAnimation(engine::Animation* anim, const std::string& name);

    static void addMembers(Export2LuaBinder& cls);
};

}  // namespace tarvix::script_api
