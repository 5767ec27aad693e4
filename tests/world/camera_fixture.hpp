// The real script host with the world layer registered, on a stepped clock that starts above 0
// (game time 0 marks an idle mover), and the engine's input, platform, screen and image-effect
// support put back afterwards.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Application.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ImageEffects.hpp"
#include "platform/engine/Input.hpp"
#include "platform/engine/RenderCalls.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/engine/Transform.hpp"
#include "script_api/helpers_fixture.hpp"
#include "world/WorldLayer.hpp"

namespace tarvix::world::testing {

class CameraFixture : public script_api::testing::HelperFixture {
protected:
    void SetUp() override {
        Register();
        HelperFixture::SetUp();
        platform = engine::Application::Platform();
        screenWidth = engine::Screen::Width();
        screenHeight = engine::Screen::Height();
        step(1);
    }
    void TearDown() override {
        objects.clear();
        HelperFixture::TearDown();
        engine::Input::Reset();
        engine::Application::SetPlatform(platform);
        engine::Screen::SetSize(screenWidth, screenHeight);
        engine::ImageEffects::ResetForTests();
        engine::RenderCalls::ResetForTests();
        ResetForTests();
    }

    // One frame of `seconds` on the stepped clock.
    void step(double seconds) {
        stepped.clock->Advance(seconds);
        engine::FrameLoop::Step();
    }
    // A scene object at `position`, kept for the test.
    engine::GameObject& object(const std::string& name, const core::Vector3& position = {}) {
        objects.push_back(core::MakeRef<engine::GameObject>(name));
        objects.back()->GetTransform()->SetPosition(position);
        return *objects.back();
    }
    template <class T>
    T& add(engine::GameObject& owner) {
        return *owner.AddComponent<T>();
    }

    std::vector<core::Ref<engine::GameObject>> objects;
    engine::RuntimePlatform platform{};
    int32_t screenWidth = 0, screenHeight = 0;
};

}  // namespace tarvix::world::testing
