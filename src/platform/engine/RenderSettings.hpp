// RenderSettings: the scene-wide render settings: the built-in fog, the sky material and the
// per-pixel light count and the culling inversion.
#pragma once

#include "platform/core/Color.hpp"
#include "platform/engine/assets/Material.hpp"

namespace tarvix::engine {

// How the built-in fog grows with distance.
enum class FogMode : int32_t { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
TARVIX_DECLARE_TYPE(FogMode);

// Nothing is drawn: the settings are only kept for the components and scripts that read them.
// Main thread only.
class RenderSettings {
public:
    RenderSettings() = delete;

    static bool Fog();
    static void SetFog(bool on);
    static FogMode GetFogMode();
    static void SetFogMode(FogMode mode);
    static const core::Color& FogColor();
    static void SetFogColor(const core::Color& color);
    static float FogDensity();
    static void SetFogDensity(float density);
    static float FogStartDistance();
    static void SetFogStartDistance(float distance);
    static float FogEndDistance();
    static void SetFogEndDistance(float distance);
    // The material cameras clear to with the sky clear flag; null: none.
    static Material* Skybox();
    static void SetSkybox(core::Ref<Material> material);
    // Lights drawn per pixel (the quality setting render effects lower and restore).
    static int32_t PixelLightCount();
    static void SetPixelLightCount(int32_t count);
    // Back faces are drawn and front faces culled while on (mirrored renders flip the winding).
    static bool InvertCulling();
    static void SetInvertCulling(bool invert);

    // Every setting back to its start value.
    static void ResetForTests();
};

}  // namespace tarvix::engine
