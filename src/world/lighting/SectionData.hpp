// SectionData: one section of the sky cycle's ring: a sky material and the lighting values beside it.
#pragma once

#include <cstdint>

#include "platform/core/Array.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/core/Vector4.hpp"
#include "platform/engine/assets/Material.hpp"

namespace tarvix::world {

class SectionData final : public core::Object {
    TARVIX_OBJECT(SectionData)

public:
    SectionData();

    core::Ref<engine::Material> mat;  // every sky property is read from it
    core::Color color{249 / 255.0f, 231 / 255.0f, 223 / 255.0f, 1};
    core::Color fogInscatteringColor{227 / 255.0f, 233 / 255.0f, 1, 1};
    core::Color farColor = core::Color::White();
    float startDistance = 140;
    float lensflareAlpha = 1;
    float globalEmissionPower = 1;
    float LightPower = 1;
    core::Vector3 sun{0, 180, 0};  // Euler angles, degrees
    int32_t sunCount = 5;          // not read by the cycle
    float sunRange = 0.3f;
    core::Color LensFareColor = core::Color::White();
    float sun_radius = 0.1f;  // not read by the cycle
    core::Ref<core::Array<core::Vector4>> indexs;
    core::Color waterButtonColor{0, 0, 1, 1};
    core::Color fxColor{0, 0, 1, 1};
};

}  // namespace tarvix::world
