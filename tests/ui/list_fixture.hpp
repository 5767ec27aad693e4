// The real script host with the UI layer, an 800 x 600 overlay canvas with an event system fed by
// the pointer driver, a "UICamera" that sees screen pixels as the canvas does, and a 300 x 400 scroll
// view ("view", clipped, at the screen's centre) over a content ("content") anchored at its top left.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Camera.hpp"
#include "platform/engine/RectTransform.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/uikit/Canvas.hpp"
#include "platform/uikit/EventSystem.hpp"
#include "platform/uikit/Image.hpp"
#include "platform/uikit/PointerDriver.hpp"
#include "platform/uikit/RectMask.hpp"
#include "platform/uikit/ScrollRect.hpp"
#include "tween_util_fixture.hpp"

namespace tarvix::ui::testing {

class ListFixture : public TweenUtilFixture {
protected:
    static constexpr int kWidth = 800, kHeight = 600;
    static constexpr int32_t kFinger = 0;

    void SetUp() override {
        TweenUtilFixture::SetUp();
        engine::Screen::SetSize(kWidth, kHeight);
        events = Keep("EventSystem")->AddComponent<uikit::EventSystem>();
        events->SetUseEngineInput(false);
        camera = Keep("UICamera")->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(kHeight / 2.0f);
        camera->GetTransform()->SetPosition({kWidth / 2.0f, kHeight / 2.0f, -100});
        canvas = Keep("Canvas")->AddComponent<uikit::Canvas>();
        canvas->Refresh();
        scroll = MakeScrollView(canvas->GetTransform(), "view", {300, 400});
        view = static_cast<engine::RectTransform*>(scroll->GetTransform());
        content = scroll->Content();
        global("view", core::Ref<engine::GameObject>(view->GetGameObject()));
        global("content", core::Ref<engine::GameObject>(content->GetGameObject()));
        global("scroll", scroll);
    }
    void TearDown() override {
        objects.clear();
        TweenUtilFixture::TearDown();
        engine::Screen::SetSize(1080, 1920);
    }

    core::Ref<engine::GameObject> Keep(const std::string& name) {
        objects.push_back(core::MakeRef<engine::GameObject>(name));
        return objects.back();
    }
    engine::RectTransform* Rectangle(const std::string& name, engine::Transform* parent, core::Vector2 size) {
        auto rect = Keep(name)->AddComponent<engine::RectTransform>();
        rect->SetParent(parent, false);
        rect->SetSizeDelta(size);
        return rect.get();
    }
    // A clipped scroll view of `size` centred in `parent`, with a content anchored at its top left.
    core::Ref<uikit::ScrollRect> MakeScrollView(engine::Transform* parent, const std::string& name,
                                                core::Vector2 size) {
        engine::RectTransform* frame = Rectangle(name, parent, size);
        frame->GetGameObject()->AddComponent<uikit::Image>()->SetColor({0.1f, 0.1f, 0.1f, 1});
        frame->GetGameObject()->AddComponent<uikit::RectMask>();
        auto view = frame->GetGameObject()->AddComponent<uikit::ScrollRect>();
        engine::RectTransform* inner = Rectangle(name + "_content", frame, size);
        inner->SetAnchorMin({0, 1});
        inner->SetAnchorMax({0, 1});
        inner->SetPivot({0, 1});
        inner->SetAnchoredPosition({0, 0});
        inner->GetGameObject()->AddComponent<uikit::Image>()->SetColor(
            {0.1f, 0.1f, 0.1f, 1});  // takes the pointer
        view->SetContent(inner);
        return view;
    }
    // The screen point of the view's top-left corner plus `offset` (x right, y down).
    static core::Vector2 ViewPoint(core::Vector2 offset) { return {250 + offset.x, 500 - offset.y}; }

    void Tap(core::Vector2 screen) {
        uikit::PointerDriver::Down(kFinger, screen);
        uikit::PointerDriver::Up(kFinger, screen);
    }
    float ContentY() const { return content->AnchoredPosition().y; }

    std::vector<core::Ref<engine::GameObject>> objects;
    core::Ref<uikit::EventSystem> events;
    core::Ref<engine::Camera> camera;
    core::Ref<uikit::Canvas> canvas;
    core::Ref<uikit::ScrollRect> scroll;
    engine::RectTransform* view = nullptr;
    engine::RectTransform* content = nullptr;
};

}  // namespace tarvix::ui::testing
