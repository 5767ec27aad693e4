// SetGlobalSH9: publishes the ambient coefficients, the two virtual lights and the global tone values.
#pragma once

#include <array>
#include <string>

#include "platform/core/Color.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "world/lighting/SH9Data.hpp"

namespace tarvix::world {

// Works on request: StartRender or Render sets a one-shot flag and the next publish (every frame step,
// or Render at once) clears it and publishes once. The coefficients "g_sph0" to "g_sph8" are uploaded
// only when `data` differs from the record last uploaded. Main thread only.
class SetGlobalSH9 final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(SetGlobalSH9)

public:
    SetGlobalSH9() = default;

    void StartRender() { startRender = true; }
    void StopRender() { startRender = false; }
    // Requests and publishes now.
    void Render();
    // Publishes when a request is pending.
    void DoRender();

    bool startRender = false;
    core::Ref<SH9Data> data;
    core::Ref<SH9Data> curData;  // the record last uploaded
    core::Color GlobalTotalColor = core::Color::White();
    float GlobalHeightEffectPower = 0;
    core::Color GlobalIntensityColor = core::Color::Black();
    core::Color virtualDirectLightColor0 = core::Color::White();
    float virtualDirectLightColor0Intensity = 1;
    core::Vector3 VirtualDirectLight0;  // Euler angles, degrees
    float _DifSC = 0;
    core::Color _BackColor = core::Color::Black();
    float sss_scatter0 = 0;
    float _CullSepe = 0;
    core::Color virtualSceneDirectLightColor0 = core::Color::White();
    core::Vector3 VirtualSceneDirectLight0;  // Euler angles, degrees
    float virtualSceneDirectLightColor0Intensity = 1;
    float _GlobalEmissionPower = 0;
    std::array<std::string, 9> g_sphs = {"g_sph0", "g_sph1", "g_sph2", "g_sph3", "g_sph4",
                                         "g_sph5", "g_sph6", "g_sph7", "g_sph8"};
    std::array<std::string, 9> evn_sphs = {"evn_sph0", "evn_sph1", "evn_sph2", "evn_sph3", "evn_sph4",
                                           "evn_sph5", "evn_sph6", "evn_sph7", "evn_sph8"};

protected:
    void Start() override { curData = nullptr; }
    void Update() override { DoRender(); }
};

}  // namespace tarvix::world
