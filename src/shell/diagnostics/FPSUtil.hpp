// FPSUtil: the frame-rate meter whose figure scripts read; ForceFps and CheckFrame, two small
// frame components; DebugE, the silent logging facade.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::shell {

// Counts frames; every 0.5 s of real time the frame rate becomes twice the count. Every 60 s of
// frame time the callback, when set, receives the current rate.
class FPSUtil final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(FPSUtil)

public:
    static constexpr float kMeasurePeriod = 0.5f;

    // The last measured rate; 0 before the first period ends.
    static int32_t GetCurFps() { return m_CurrentFps; }
    static inline std::function<void(int32_t fps)> fCallBack;  // called every 60 s when set

    void Start() override;
    void Update() override;

private:
    static inline int32_t m_CurrentFps = 0;
    int32_t m_FpsAccumulator = 0;  // frames in the current period
    double m_FpsNextPeriod = 0;    // real time when the period ends, seconds
    float fdelayTime = 0;          // frame time since the last callback, seconds
};

// Sets the target frame rate to 60 when it starts.
class ForceFps final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(ForceFps)

public:
    void Start() override;
};

// Destroys itself in its second frame.
class CheckFrame final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(CheckFrame)

public:
    void Update() override;

private:
    int32_t m_frames = 0;  // frames updated so far
};

// Every member does nothing, with or without a context object.
class DebugE {
public:
    DebugE() = delete;
    template <class... Args>
    static void Log(const Args&...) {}
    template <class... Args>
    static void LogError(const Args&...) {}
    template <class... Args>
    static void LogErrorFormat(const Args&...) {}
    template <class... Args>
    static void LogException(const Args&...) {}
    template <class... Args>
    static void LogFormat(const Args&...) {}
    template <class... Args>
    static void LogWarning(const Args&...) {}
    template <class... Args>
    static void LogWarningFormat(const Args&...) {}
};

}  // namespace tarvix::shell
