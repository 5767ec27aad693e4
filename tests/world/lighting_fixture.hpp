// A stepped engine for the lighting components: frames of 1/64 s, a captured log, the global shader
// log read as text, and a data folder holding the sample's built-in resources.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.hpp"
#include "platform/engine/Clock.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/RenderCalls.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/engine/ShaderGlobals.hpp"
#include "platform/engine/Time.hpp"
#include "world/lighting/LightingLayer.hpp"

namespace tarvix::world::testing {

class LightingTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 64;

    void SetUp() override {
        clock = std::make_shared<engine::ManualClock>();
        engine::FrameLoop::Reset(clock);
        engine::EngineLog::Reset();
        subscription =
            engine::EngineLog::Subscribe([this](const engine::LogMessage& m) { logs.push_back(m); });
        engine::ShaderGlobals::ResetForTests();
        engine::RenderCalls::ResetForTests();
        // One folder a process: ctest runs the cases of this binary side by side.
        root = std::filesystem::temp_directory_path() / ("tarvix_lighting_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "app");
        std::filesystem::copy(std::filesystem::path(TARVIX_SOURCE_DIR) / "sample/package/Resources",
                              root / "app/Resources", std::filesystem::copy_options::recursive);
        engine::Application::SetRoot(root);
        engine::Screen::SetSize(1920, 1080);
        RegisterLighting();
    }

    void TearDown() override {
        engine::FrameLoop::Reset();
        ResetLightingForTests();
        engine::ShaderGlobals::ResetForTests();
        engine::EngineLog::Unsubscribe(subscription);
        std::filesystem::remove_all(root);
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock->Advance(kFrame);
            engine::FrameLoop::Step();
        }
    }

    std::vector<std::string> logged(engine::LogType type) {
        engine::EngineLog::DispatchPending();
        std::vector<std::string> texts;
        for (const engine::LogMessage& message : logs)
            if (message.type == type) texts.push_back(message.text);
        return texts;
    }

    // The global writes of a frame (the current one by default) as "<name> <value>".
    static std::vector<std::string> writes(int64_t frame = engine::Time::FrameCount()) {
        std::vector<std::string> lines;
        for (const engine::ShaderGlobalWrite& write : engine::ShaderGlobals::FrameWrites(frame))
            lines.push_back(write.name + " " + write.value);
        return lines;
    }

    // The names written in a frame, in order.
    static std::vector<std::string> names(int64_t frame = engine::Time::FrameCount()) {
        std::vector<std::string> lines;
        for (const engine::ShaderGlobalWrite& write : engine::ShaderGlobals::FrameWrites(frame))
            lines.push_back(write.name);
        return lines;
    }

    static std::vector<std::string> calls(int64_t frame = engine::Time::FrameCount()) {
        std::vector<std::string> lines;
        for (const engine::RenderCall& call : engine::RenderCalls::FrameCalls(frame))
            lines.push_back(call.text);
        return lines;
    }

    std::shared_ptr<engine::ManualClock> clock;
    std::vector<engine::LogMessage> logs;
    engine::EngineLog::SubscriptionId subscription = 0;
    std::filesystem::path root;
};

// Near-equality of vectors and colours, component by component.
template <class V>
::testing::AssertionResult Near(const V& actual, const V& expected, float tolerance = 1e-4f) {
    for (auto c : V::kComponents)
        if (std::abs(actual.*c - expected.*c) > tolerance)
            return ::testing::AssertionFailure()
                   << "component differs: " << actual.*c << " vs " << expected.*c;
    return ::testing::AssertionSuccess();
}

}  // namespace tarvix::world::testing
