/*
 * Holds one process-wide set of render settings behind static getters and setters. Each pair works
 * on the same Settings object, which State creates on first use. Setters store what they are
 * given, without checks or notifications, so readers see a change only when they ask again.
 */
#include "platform/engine/RenderSettings.hpp"

#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_ENUM(FogMode, "Engine.FogMode", {"Linear", 1}, {"Exponential", 2},
                          {"ExponentialSquared", 3})

namespace {

// The initialisers are both the start values and the reset values, since ResetForTests assigns a
// fresh Settings.
struct Settings {
    bool fog = false;                               // built-in fog on
    FogMode fogMode = FogMode::ExponentialSquared;  // growth with distance
    core::Color fogColor{0.5f, 0.5f, 0.5f, 1};      // fog colour
    float fogDensity = 0.01f;                       // exponential modes
    float fogStart = 0;                             // linear mode, world units
    float fogEnd = 300;                             // linear mode, world units
    core::Ref<Material> skybox;                     // sky material, may be null
    int32_t pixelLightCount = 4;                    // lights drawn per pixel
    bool invertCulling = false;                     // front faces culled instead of back faces
};

Settings& State() {
    // Never freed, so the settings stay readable while other statics are destroyed at exit.
    static auto* settings = new Settings();  // main thread only
    return *settings;
}

}  // namespace

bool RenderSettings::Fog() { return State().fog; }
void RenderSettings::SetFog(bool on) { State().fog = on; }
FogMode RenderSettings::GetFogMode() { return State().fogMode; }
void RenderSettings::SetFogMode(FogMode mode) { State().fogMode = mode; }
// Refers to the stored colour itself: a later SetFogColor shows through it, so code that wants to
// restore the old colour must copy it first.
const core::Color& RenderSettings::FogColor() { return State().fogColor; }
void RenderSettings::SetFogColor(const core::Color& color) { State().fogColor = color; }
float RenderSettings::FogDensity() { return State().fogDensity; }
void RenderSettings::SetFogDensity(float density) { State().fogDensity = density; }
float RenderSettings::FogStartDistance() { return State().fogStart; }
void RenderSettings::SetFogStartDistance(float distance) { State().fogStart = distance; }
float RenderSettings::FogEndDistance() { return State().fogEnd; }
void RenderSettings::SetFogEndDistance(float distance) { State().fogEnd = distance; }
// The pointer is borrowed. The settings hold the reference, and SetSkybox or ResetForTests lets go
// of it.
Material* RenderSettings::Skybox() { return State().skybox.get(); }
void RenderSettings::SetSkybox(core::Ref<Material> material) { State().skybox = std::move(material); }
int32_t RenderSettings::PixelLightCount() { return State().pixelLightCount; }
void RenderSettings::SetPixelLightCount(int32_t count) { State().pixelLightCount = count; }

bool RenderSettings::InvertCulling() { return State().invertCulling; }
void RenderSettings::SetInvertCulling(bool invert) { State().invertCulling = invert; }

// Assigns into the existing object, so references handed out by FogColor stay bound and then read
// the start colour.
void RenderSettings::ResetForTests() { State() = Settings(); }

}  // namespace tarvix::engine
