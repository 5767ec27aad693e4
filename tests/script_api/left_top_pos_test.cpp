// GetLeftTopPos: a UI rectangle's top-left corner through the scene's UI camera.
#include "api_fixture.hpp"
#include "bridge/marshal/TarvixObject.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/RectTransform.hpp"
#include "platform/engine/Screen.hpp"
#include "shell/anchors/LogicManager.hpp"

namespace tarvix::script_api {
namespace {

using LeftTopPosition = testing::ApiFixture;

// Places a rectangle and an orthographic camera so that one world unit is one pixel, then asks for
// the rectangle's corner from script. The same call is made first without a camera and later with
// values that are no rectangle, where it must return no values. The logic manager is shared state,
// so it is reset whenever the scene's camera changes.
TEST_F(LeftTopPosition, TheSecondCornerOnTheScreen) {
    shell::LogicManager::Reset();
    engine::Screen::SetSize(800, 600);
    expectCases({{"return select('#', GlobalExport.GetLeftTopPos(nil))", "0"}});

    // A 100 x 50 rectangle centred on the origin, seen by an orthographic camera one screen high.
    core::Ref<engine::GameObject> panel = core::MakeRef<engine::GameObject>("Panel");
    core::Ref<engine::RectTransform> rect = panel->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({100, 50});
    // The push leaves the object on the Lua stack and lua_setglobal takes it off again, so the
    // stack stays level.
    bridge::TarvixObject::pushObject(L, rect.get());
    lua_setglobal(L, "panel");
    expectCases({{"return select('#', GlobalExport.GetLeftTopPos(panel))", "0"}});  // no UI camera yet

    core::Ref<engine::GameObject> uiCamera = core::MakeRef<engine::GameObject>("UICamera");
    core::Ref<engine::Camera> camera = uiCamera->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    // The size is half the visible height: 2 x 300 units on 600 pixels. The corner at (-50, 25)
    // therefore lands at 400 - 50 = 350 and 300 + 25 = 325.
    camera->SetOrthographicSize(300);
    uiCamera->GetTransform()->SetPosition({0, 0, -10});
    shell::LogicManager::Reset();
    expectCases({
        {"local x, y = GlobalExport.GetLeftTopPos(panel) return x .. ' ' .. y", "350 325"},
        {"local x, y = Export2Lua.GetLeftTopPos(panel) return x .. ' ' .. y", "350 325"},
        {"return select('#', GlobalExport.GetLeftTopPos(Engine.GameObject('plain').transform))", "0"},
        {"return select('#', GlobalExport.GetLeftTopPos(5))", "0"},
    });
    // Done while the camera object still exists, so the manager does not carry it into the next
    // test.
    shell::LogicManager::Reset();
}

}  // namespace
}  // namespace tarvix::script_api
