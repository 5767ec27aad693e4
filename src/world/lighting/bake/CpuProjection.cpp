/*
 * Projects incoming light onto nine basis functions by summing colour times basis value over many
 * directions. The uniform projection visits each texel once and weighs it by solid angle, while
 * the two random ones draw directions evenly over the sphere and scale the finished sum. All of
 * them run their checks before touching the output, then accumulate straight into it.
 */
#include "world/lighting/bake/CpuProjection.hpp"

#include <algorithm>
#include <numbers>

#include "platform/core/Quaternion.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Transform.hpp"
#include "world/lighting/bake/CubemapTexels.hpp"
#include "world/lighting/bake/SphericalHarmonicsBasis.hpp"

namespace tarvix::world {

namespace {

// The area of the unit sphere, which is what evenly spread directions have to be weighed by.
constexpr float kFourPi = 4 * std::numbers::pi_v<float>;

core::Vector4 Channels(const core::Color& c) { return {c.r, c.g, c.b, c.a}; }

// The whole entry is multiplied, including anything it held before the projection, which is why
// the random projections depend on zeroed entries.
void Scale(std::vector<core::Vector4>& output, float factor) {
    for (core::Vector4& coefficient : output) coefficient *= factor;
}

bool CheckSamples(int32_t sample_count) {
    if (sample_count > 0) return true;
    engine::EngineLog::LogWarning("sample count must be positive");
    return false;
}

}  // namespace

// The loops index nine entries without further bounds checks, so the size has to be settled here
// first. GpuProjection uses the same check.
bool CpuProjection::CheckOutput(const std::vector<core::Vector4>& output) {
    if (output.size() == 9) return true;
    engine::EngineLog::LogWarning("output size must be 9 for 9 coefficients");
    return false;
}

bool CpuProjection::CPU_Project_Uniform_9Coeff(const engine::Cubemap* input,
                                               std::vector<core::Vector4>& output) {
    if (!CheckOutput(output)) return false;
    // The width serves as both row length and row count below, so the faces have to be square.
    if (!input || input->Width() != input->Height()) {
        engine::EngineLog::LogWarning("input cubemap must be square");
        return false;
    }
    const int32_t size = input->Width();
    const auto fsize = static_cast<float>(size);
    for (int32_t face = 0; face < 6; ++face) {
        const std::vector<core::Color>& pixels = input->GetPixels(face);
        for (int32_t i = 0; i < size * size; ++i) {
            // This is the texel's corner: with size 4, i = 6 is column 2 of row 1, giving u = 0.5
            // and v = 0.25. DifferentialSolidAngle expects the corner and moves to the centre
            // itself.
            float u = static_cast<float>(i % size) / fsize;
            float v = static_cast<float>(i / size) / fsize;
            core::Vector3 dir = CubemapTexels::DirectionFromCubemapTexel(face, u, v);
            core::Vector4 weighted =
                Channels(pixels[static_cast<size_t>(i)]) * CubemapTexels::DifferentialSolidAngle(fsize, u, v);
            for (size_t j = 0; j < 9; ++j) output[j] += weighted * SphericalHarmonicsBasis::Eval[j](dir);
        }
    }
    return true;
}

bool CpuProjection::CPU_Project_MonteCarlo_9Coeff(const engine::Cubemap* input,
                                                  std::vector<core::Vector4>& output, int32_t sample_count) {
    if (!CheckOutput(output) || !CheckSamples(sample_count)) return false;
    if (!input) {
        engine::EngineLog::LogWarning("input cubemap is missing");
        return false;
    }
    // Directions are drawn anew for each coefficient, so 1000 samples cost 9000 lookups.
    for (size_t j = 0; j < 9; ++j) {
        for (int32_t s = 0; s < sample_count; ++s) {
            core::Vector3 dir = engine::Random::OnUnitSphere();
            const std::vector<core::Color>& face = input->GetPixels(CubemapTexels::FindFace(dir));
            int32_t index = CubemapTexels::GetTexelIndexFromDirection(dir, input->Height());
            output[j] += Channels(face[static_cast<size_t>(index)]) * SphericalHarmonicsBasis::Eval[j](dir);
        }
    }
    // This makes the result independent of the count: if each sample adds 0.5, a thousand of them
    // sum to 500, and the scale gives 0.5 × 4π, about 6.28.
    Scale(output, kFourPi / static_cast<float>(sample_count));
    return true;
}

bool CpuProjection::CPU_Project_360Panorama(const engine::Texture2D* tex, std::vector<core::Vector4>& output,
                                            int32_t sample_count, bool sun,
                                            const std::vector<core::Ref<engine::Light>>& lights) {
    if (!CheckOutput(output) || !CheckSamples(sample_count)) return false;
    // ToRadialCoords turns its input by +90 degrees about the same axis; this turn cancels that,
    // so the panorama is sampled along `d` itself.
    const core::Quaternion back = core::Quaternion::Euler(0, -90, 0);
    for (size_t i = 0; i < 9; ++i) {
        for (int32_t s = 0; s < sample_count; ++s) {
            core::Vector3 d = engine::Random::OnUnitSphere();
            core::Color colour = core::Color::Black();
            if (tex) {
                core::Vector2 uv = CubemapTexels::ToRadialCoords(back * d);
                int32_t index = CubemapTexels::UVtoTextureIndex(uv, tex->Width(), tex->Height());
                // A coordinate of exactly 1 lands past the end: on a 4 × 2 image, uv (0.5, 1)
                // gives 2 + 4 × 2 = 10, which is pulled back to 7.
                index = std::clamp(index, 0, tex->Width() * tex->Height() - 1);
                colour = core::Color(tex->Pixels()[static_cast<size_t>(index)]);
                if (sun) colour = CubemapTexels::AddSun(colour);
            }
            for (const core::Ref<engine::Light>& light : lights) {
                if (!light) continue;
                // Forward is the way the light shines, so the minus sign makes a direction looking
                // straight at the light give +1, and one along its rays −1.
                float facing = -core::Vector3::Dot(light->GetTransform()->Forward(), d.Normalized());
                colour += light->Color() * light->Intensity() * facing;
            }
            output[i] += Channels(colour) * SphericalHarmonicsBasis::Eval[i](d);
        }
    }
    Scale(output, kFourPi / static_cast<float>(sample_count));
    return true;
}

}  // namespace tarvix::world
