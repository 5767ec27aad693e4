// AnimationClip: a named clip with its length and frame rate.
#pragma once

#include "platform/engine/assets/Asset.hpp"

namespace tarvix::engine {

// Headless: a clip animates nothing; it carries what scripts read and the legacy animation plays.
class AnimationClip final : public Asset {
    TARVIX_OBJECT(AnimationClip)

public:
    explicit AnimationClip(std::string name, float length = 1.0f, float frameRate = 30.0f)
        : Asset(std::move(name)), m_length(length), m_frameRate(frameRate) {}

    float Length() const { return m_length; }  // seconds
    void SetLength(float seconds) { m_length = seconds; }
    float FrameRate() const { return m_frameRate; }
    void SetFrameRate(float rate) { m_frameRate = rate; }
    bool Legacy() const { return m_legacy; }
    void SetLegacy(bool legacy) { m_legacy = legacy; }

private:
    float m_length;        // seconds
    float m_frameRate;     // frames per second
    bool m_legacy = true;  // playable by the legacy animation component
};

}  // namespace tarvix::engine
