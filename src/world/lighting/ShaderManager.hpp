// ShaderManager: shaders by name through a cache, the two shared UI materials and the brightness fade.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/core/Color.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/engine/assets/Material.hpp"
#include "platform/engine/assets/Shader.hpp"
#include "shell/facade/Manager.hpp"

namespace tarvix::world {

// Every frame step: a running fade moves by half the frame time (two seconds in all) and publishes
// "_Brightness"; then "FrameTime" = seconds since start. A non-immediate target set while a fade
// runs restarts the fade from the colour the previous completed fade ended at, not from the colour
// shown. Main thread only.
class ShaderManager final : public shell::Manager {
    TARVIX_OBJECT(ShaderManager)

public:
    ShaderManager() = default;

    // Prepares every loaded shader now.
    static void WarmThread();
    // The cached shader, else the engine's lookup (cached when found); logs
    // "FindShader can not find <name>" and answers null when there is none.
    engine::Shader* FindShader(std::string_view name);
    // One shared material each, made on the first call.
    engine::Material* GetMaterialUIGray();
    engine::Material* GetMaterialUIFocusMask();
    void SetTargetBrightness(const core::Color& color, bool immediate);
    const core::Color& GetTargetBrightness() const { return m_brightness_target; }
    static void SetGlobalBrightness(const core::Color& color);
    static bool IsLowerShader(std::string_view sKey);
    // Empties ShaderLowers.
    static void ResetForTests();

    static std::map<std::string, bool, std::less<>> ShaderLowers;

protected:
    void Update() override;

private:
    engine::Material* SharedMaterial(core::Ref<engine::Material>& slot, std::string_view shaderName);

    std::map<std::string, core::Ref<engine::Shader>, std::less<>> m_shaders;
    core::Ref<engine::Material> m_ui_gray, m_ui_mask;
    core::Color m_brightness = core::Color::White();
    core::Color m_brightness_target = core::Color::White();
    float m_brightness_t = -1;  // fade position; −1 when no fade runs
};

// Grass: enables "_FADEPHY_ON" on the own materials of every active renderer below it at start.
class Grass final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(Grass)

public:
    Grass() = default;

    bool fadePhysics = true;  // not read

protected:
    void Start() override;
};

// GrasslNormalDir: the normalised direction its `angle` turns the backward axis into, at start and
// every frame; it publishes and changes nothing.
class GrasslNormalDir final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(GrasslNormalDir)

public:
    GrasslNormalDir() = default;

    bool alwayUpdate = true;
    core::Vector3 angle;  // Euler angles, degrees
    const core::Vector3& NormalDirection() const { return m_direction; }

protected:
    void Start() override { Update(); }
    void Update() override;

private:
    core::Vector3 m_direction;
};

}  // namespace tarvix::world
