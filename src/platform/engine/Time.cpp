/*
 * Keeps one shared record of frame times that BeginFrame renews from the current clock and the
 * getters read. Scaled time is a running sum of scaled deltas, so a new scale affects later frames
 * and leaves past time alone, while unscaled time is measured from the origin. RealtimeExact
 * bypasses the record's frame values and asks the clock. Reset has to come before the first frame
 * when another clock is to be used.
 */
#include "platform/engine/Time.hpp"

#include <cmath>

#include "platform/core/Exception.hpp"
#include "platform/engine/Clock.hpp"

namespace tarvix::engine {
namespace {

struct TimeState {
    std::shared_ptr<Clock> clock = std::make_shared<SteadyClock>();
    // Member order matters: origin reads the clock initialised above it, and frameStart copies
    // origin.
    double origin = clock->Now();  // clock reading at the start
    double frameStart = origin;    // clock reading when the current frame began
    double scaledTime = 0;         // seconds
    double deltaTime = 0;          // seconds
    double smoothDeltaTime = 0;    // seconds, deltaTime smoothed over the last frames
    double unscaledTime = 0;       // seconds
    double unscaledDeltaTime = 0;  // seconds
    float timeScale = 1.0f;
    int64_t frameCount = 0;
    int32_t targetFrameRate = -1;  // frames per second; 0 or less: the run loop's default
};

TimeState& State() {
    static auto* state = new TimeState();  // immortal: read by objects torn down at exit
    return *state;
}

}  // namespace

float Time::ScaledTime() { return static_cast<float>(State().scaledTime); }
float Time::DeltaTime() { return static_cast<float>(State().deltaTime); }
float Time::UnscaledTime() { return static_cast<float>(State().unscaledTime); }
float Time::UnscaledDeltaTime() { return static_cast<float>(State().unscaledDeltaTime); }
float Time::SmoothDeltaTime() { return static_cast<float>(State().smoothDeltaTime); }
float Time::TimeScale() { return State().timeScale; }
int64_t Time::FrameCount() { return State().frameCount; }
float Time::RealtimeSinceStartup() { return static_cast<float>(RealtimeExact()); }
double Time::ScaledTimeExact() { return State().scaledTime; }
double Time::RealtimeExact() { return State().clock->Now() - State().origin; }

void Time::SetTimeScale(float scale) {
    // NaN needs the isfinite test, since it would pass a plain comparison with 0; a scale of 0 is
    // allowed and freezes scaled time.
    if (!std::isfinite(scale) || scale < 0) {
        throw core::Exception(core::ExceptionKind::ArgumentOutOfRange,
                              "the time scale must be a finite number of at least 0");
    }
    State().timeScale = scale;
}

int32_t Time::TargetFrameRate() { return State().targetFrameRate; }

void Time::SetTargetFrameRate(int32_t framesPerSecond) { State().targetFrameRate = framesPerSecond; }

Clock& Time::GetClock() { return *State().clock; }

void Time::Reset(std::shared_ptr<Clock> clock) {
    TimeState& state = State();
    // Time scale and target frame rate go back to their defaults too.
    state = TimeState{};
    state.clock = std::move(clock);
    // Readings of two clocks are not comparable, so both marks are taken again from the new one,
    // which must not be null.
    state.origin = state.clock->Now();
    state.frameStart = state.origin;
}

void Time::BeginFrame() {
    TimeState& state = State();
    double now = state.clock->Now();
    // The first frame's delta runs from the reset, or from the first use of the state.
    state.unscaledDeltaTime = now - state.frameStart;
    state.frameStart = now;
    state.unscaledTime = now - state.origin;
    state.deltaTime = state.unscaledDeltaTime * state.timeScale;
    state.scaledTime += state.deltaTime;
    constexpr double kSmoothing = 0.2;  // share of the new delta taken each frame
    // With a smoothed value of 0.02 and a delta of 0.07, the result is 0.02 + 0.05 * 0.2 = 0.03.
    // The first frame has no earlier value to blend with.
    state.smoothDeltaTime =
        state.frameCount == 0
            ? state.deltaTime
            : state.smoothDeltaTime + (state.deltaTime - state.smoothDeltaTime) * kSmoothing;
    ++state.frameCount;
}

}  // namespace tarvix::engine
