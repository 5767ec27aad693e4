// FPSCounter: shows the frame rate, the screen and the memory figure on its object's text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::shell {

// Every 0.5 s of real time it writes "{1}x{2} {3} {0} mem:{4}M" (frame rate, screen width and height,
// full-screen flag, memory in MB) to the text component of its object, when there is one.
class FPSCounter final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(FPSCounter)

public:
    static constexpr float kPeriod = 0.5f;

    FPSCounter() = default;

    // The boot manager's memory figure in KB; 0 while none is installed.
    static inline std::function<int64_t()> memorySizeKB;

    // The last text shown (empty before the first period ends).
    const std::string& Shown() const { return m_shown; }

    void Start() override;
    void Update() override;

private:
    int32_t m_frames = 0;      // frames in the current period
    double m_periodStart = 0;  // real time when it began, seconds
    std::string m_shown;
};

}  // namespace tarvix::shell
