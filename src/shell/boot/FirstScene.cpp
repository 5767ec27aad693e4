// FirstScene: the first scene's objects.
#include "shell/boot/FirstScene.hpp"

#include "platform/engine/Camera.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/RectTransform.hpp"
#include "platform/uikit/Canvas.hpp"
#include "platform/uikit/CanvasScaler.hpp"
#include "shell/entry/Main.hpp"

namespace tarvix::shell {

namespace {

// Builds the start's objects in code and keeps no reference to them; GameManager later finds
// "Canvas" and "TopCanvas" by these exact names.
core::Ref<engine::GameObject> sceneObject(const char* name, bool rect) {
    auto object = core::MakeRef<engine::GameObject>(name);
    if (rect) object->AddComponent<engine::RectTransform>();
    return object;
}

}  // namespace

void FirstScene::Build() {
    sceneObject("UICamera", false)->AddComponent<engine::Camera>();
    for (const char* name : {"Canvas", "TopCanvas"}) {
        core::Ref<engine::GameObject> canvas = sceneObject(name, true);
        canvas->AddComponent<uikit::Canvas>();
        canvas->AddComponent<uikit::CanvasScaler>();
    }
    sceneObject("GameManager", false);
    // The entry component comes last, so the camera, both canvases and the managers' object
    // already exist when it is attached.
    sceneObject("Main", false)->AddComponent<Main>();
}

}  // namespace tarvix::shell
