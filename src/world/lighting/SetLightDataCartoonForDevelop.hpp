// SetLightDataCartoonForDevelop: a development light that publishes a virtual light and shadow tone.
#pragma once

#include "platform/core/Color.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::world {

// At start and every frame: "VirtualDirectLight0" and "VirtualDirectLightColor0" as SetGlobalSH9
// publishes them; every frame also its camera's depth mode set to depth, "_ShadowColor" and
// "_ShadowPower". Scene-authored only. Main thread only.
class SetLightDataCartoonForDevelop final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(SetLightDataCartoonForDevelop)

public:
    SetLightDataCartoonForDevelop() = default;

    core::Color virtualDirectLightColor0 = core::Color::White();
    float virtualDirectLightColor0Intensity = 1;
    core::Vector3 VirtualDirectLight0;  // Euler angles, degrees
    float _ShadowPower = 0;
    core::Color _ShadowColor{0, 0, 1, 1};

protected:
    void Start() override { PublishLight(); }
    void Update() override;

private:
    void PublishLight() const;
};

}  // namespace tarvix::world
