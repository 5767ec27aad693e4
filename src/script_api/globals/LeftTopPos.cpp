// LeftTopPos: world corner to screen point through the scene's UI camera.
#include "script_api/globals/LeftTopPos.hpp"

#include "bridge/marshal/TarvixObject.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/RectTransform.hpp"
#include "script_api/globals/PlainCall.hpp"
#include "shell/anchors/LogicManager.hpp"

namespace tarvix::script_api {

namespace {

// Projects one corner of a UI rectangle to screen coordinates for scripts. The argument and the
// scene's UI camera are both cast to their engine types and must both be alive before either is
// used, otherwise nothing is returned. Corner index 1 goes through the camera, and only x and y
// are pushed, so the depth is dropped.
int getLeftTopPos(lua_State* L) {
    auto* rect = dynamic_cast<engine::RectTransform*>(bridge::TarvixObject::checkObj(L, 1));
    auto* camera = dynamic_cast<engine::Camera*>(shell::LogicManager::UiCamera());
    if (!engine::EngineObject::IsAlive(rect) || !engine::EngineObject::IsAlive(camera)) return 0;
    const core::Vector3 screen = camera->WorldToScreenPoint(rect->GetWorldCorners()[1]);
    lua_pushnumber(L, screen.x);
    lua_pushnumber(L, screen.y);
    return 2;
}

}  // namespace

int LeftTopPos::GetLeftTopPos(lua_State* L) { return plainCall<getLeftTopPos>(L); }

}  // namespace tarvix::script_api
