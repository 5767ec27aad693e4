// Time: the frame clock (scaled and unscaled time, frame count, target frame rate).
#pragma once

#include <cstdint>
#include <memory>

namespace tarvix::engine {

class Clock;

// Frame values are taken when a frame begins and stay fixed during it; RealtimeSinceStartup reads the
// clock. Main thread only.
class Time {
public:
    Time() = delete;

    // Scaled seconds from the start up to the beginning of this frame.
    static float ScaledTime();
    // Scaled seconds of the last frame.
    static float DeltaTime();
    static float UnscaledTime();
    static float UnscaledDeltaTime();
    // The scaled frame time smoothed over the last frames: each frame moves it a fifth of the way
    // to that frame's delta (the first frame takes its delta as it is).
    static float SmoothDeltaTime();
    static float TimeScale();
    // Fails with argument out of range for a negative or non-finite scale.
    static void SetTimeScale(float scale);
    // Frames begun so far: 0 before the first frame, 1 during it.
    static int64_t FrameCount();
    static float RealtimeSinceStartup();
    // Frames per second the run loop paces to; -1 (the start value) or any value up to 0 means its
    // default of 30.
    static int32_t TargetFrameRate();
    static void SetTargetFrameRate(int32_t framesPerSecond);

    // Double precision forms, used by the schedulers.
    static double ScaledTimeExact();
    static double RealtimeExact();

private:
    friend class FrameLoop;

    // Restarts every value from zero on this clock.
    static void Reset(std::shared_ptr<Clock> clock);
    // Takes the frame values for a new frame.
    static void BeginFrame();
    static Clock& GetClock();
};

}  // namespace tarvix::engine
