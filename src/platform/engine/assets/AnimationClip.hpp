// AnimationClip: a named clip with its length and frame rate.
#pragma once

#include "platform/core/Object.hpp"
#include "platform/engine/assets/Asset.hpp"

namespace tarvix::engine {

class GameObject;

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

    // Poses `target` as the clip does at `seconds`; headless, it records the object and the time.
    void SampleAnimation(GameObject* target, float seconds);
    core::Ref<EngineObject> LastSampledObject() const { return m_sampledObject.Lock(); }
    float LastSampledTime() const { return m_sampledTime; }

private:
    // A copy (EngineObject::Instantiate) named after the clip with "(Clone)" appended.
    core::Ref<EngineObject> CloneObject(Transform* parent, bool worldPositionStays) const override;

    float m_length;                               // seconds
    float m_frameRate;                            // frames per second
    bool m_legacy = true;                         // playable by the legacy animation component
    core::WeakRef<EngineObject> m_sampledObject;  // the object of the last sample
    float m_sampledTime = 0;                      // seconds, the time of the last sample
};

}  // namespace tarvix::engine
