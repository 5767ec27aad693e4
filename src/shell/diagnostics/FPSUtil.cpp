// FPSUtil, ForceFps and CheckFrame: the frame counting.
#include "shell/diagnostics/FPSUtil.hpp"

#include "platform/engine/Time.hpp"

namespace tarvix::shell {

TARVIX_DEFINE_TYPE(FPSUtil, "FPSUtil", engine::ScriptBehaviour)
TARVIX_DEFINE_TYPE(ForceFps, "ForceFps", engine::ScriptBehaviour)
TARVIX_DEFINE_TYPE(CheckFrame, "CheckFrame", engine::ScriptBehaviour)

void FPSUtil::Start() { m_FpsNextPeriod = engine::Time::RealtimeExact() + kMeasurePeriod; }

void FPSUtil::Update() {
    ++m_FpsAccumulator;
    if (engine::Time::RealtimeExact() > m_FpsNextPeriod) {
        // 30 frames counted in the period give 30 / 0.5 = 60. The figure is static, so several
        // meters would overwrite one another's.
        m_CurrentFps = static_cast<int32_t>(m_FpsAccumulator / kMeasurePeriod);
        m_FpsAccumulator = 0;
        // The deadline advances by a fixed step instead of restarting from now, so a slightly late
        // frame does not push back later periods.
        m_FpsNextPeriod += kMeasurePeriod;
    }
    fdelayTime += engine::Time::DeltaTime();
    if (fdelayTime >= 60) {
        // Time beyond 60 s is dropped, not carried over.
        fdelayTime = 0;
        if (fCallBack) fCallBack(m_CurrentFps);
    }
}

void ForceFps::Start() { engine::Time::SetTargetFrameRate(60); }

void CheckFrame::Update() {
    if (++m_frames >= 2) engine::EngineObject::Destroy(this);
}

}  // namespace tarvix::shell
