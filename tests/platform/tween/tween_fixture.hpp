// A stepped engine for tweens: frames of 1/64 s (exact in binary) and a recorded integer and float.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/Clock.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/tween/Tween.hpp"

namespace tarvix::tween::testing {

class TweenFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 64;

    void SetUp() override { engine::FrameLoop::Reset(clock); }
    void TearDown() override { engine::FrameLoop::Reset(); }

    void frames(int count, double seconds = kFrame) {
        for (int i = 0; i < count; ++i) {
            clock->Advance(seconds);
            engine::FrameLoop::Step();
        }
    }

    // An integer tween of `value` whose every write is also recorded in `written`.
    core::Ref<Tween> intTween(int32_t endValue, float duration) {
        return Tween::To([this] { return value; },
                         [this](int32_t v) {
                             value = v;
                             written.push_back(v);
                         },
                         endValue, duration);
    }
    core::Ref<Tween> floatTween(float endValue, float duration) {
        return Tween::To([this] { return number; }, [this](float v) { number = v; }, endValue, duration);
    }

    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    int32_t value = 0;
    std::vector<int32_t> written;
    float number = 0;
};

}  // namespace tarvix::tween::testing
