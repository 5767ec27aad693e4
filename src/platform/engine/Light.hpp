// Light: a light in the scene, with its kind, colour and intensity; it shines along its forward axis.
#pragma once

#include "platform/core/Color.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/engine/Behaviour.hpp"

namespace tarvix::engine {

enum class LightType : int32_t { Directional = 0, Point = 1, Spot = 2 };
TARVIX_DECLARE_TYPE(LightType);

// Nothing is lit headless: the game's shaders read lights through global values that components
// publish from these. Main thread only.
class Light final : public Behaviour {
    TARVIX_OBJECT(Light)

public:
    Light() = default;

    LightType Type() const { return m_type; }
    void SetType(LightType type) { m_type = type; }
    float Intensity() const { return m_intensity; }
    void SetIntensity(float intensity) { m_intensity = intensity; }
    const core::Color& Color() const { return m_color; }
    void SetColor(const core::Color& color) { m_color = color; }
    float Range() const { return m_range; }
    void SetRange(float range) { m_range = range; }
    // The way the light shines: its transform's forward axis.
    core::Vector3 Direction() const;

private:
    LightType m_type = LightType::Directional;  // how it shines
    float m_intensity = 1;                      // brightness factor
    core::Color m_color{1, 1, 1, 1};            // light colour
    float m_range = 10;                         // reach of point and spot lights, world units
};

}  // namespace tarvix::engine
