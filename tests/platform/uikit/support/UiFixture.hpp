// UiFixture: a fresh engine on a stepped clock with a screen, and helpers that build UI objects.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Clock.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/uikit/Canvas.hpp"

namespace tarvix::uikit::uitest {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FrameLoop::Reset(clock);
        engine::Screen::SetSize(screenWidth, screenHeight);
    }
    void TearDown() override {
        engine::FrameLoop::Reset();
        engine::Screen::SetSize(1080, 1920);
    }

    core::Ref<Canvas> MakeCanvas(const std::string& name = "Canvas", int32_t order = 0) {
        auto object = core::MakeRef<engine::GameObject>(name);
        auto canvas = object->AddComponent<Canvas>();
        canvas->SetSortingOrder(order);
        canvas->Refresh();
        return canvas;
    }
    // A child of `parent` with a `size` rectangle whose centre sits at `centre` from the parent's centre.
    template <class T>
    core::Ref<T> Make(engine::Component& parent, const std::string& name, core::Vector2 centre,
                      core::Vector2 size) {
        auto object = core::MakeRef<engine::GameObject>(name);
        object->AddComponent<engine::RectTransform>();
        object->GetTransform()->SetParent(parent.GetTransform(), false);
        auto* rect = static_cast<engine::RectTransform*>(object->GetTransform());
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(centre);
        return object->AddComponent<T>();
    }

    int screenWidth = 800;
    int screenHeight = 600;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
};

}  // namespace tarvix::uikit::uitest
