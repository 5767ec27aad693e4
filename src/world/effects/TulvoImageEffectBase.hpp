// TulvoImageEffectBase: the base of the camera image effects: a shader and the material made from it.
#pragma once

#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/assets/Material.hpp"
#include "platform/engine/assets/Shader.hpp"

namespace tarvix::world {

// At start the effect disables itself on a device without image effects, or without a usable
// shader. The material lives from its first use until the effect is disabled. Main thread only.
class TulvoImageEffectBase : public engine::ScriptBehaviour {
    TARVIX_OBJECT(TulvoImageEffectBase)

public:
    // Made from shader on first use.
    engine::Material* material();

    core::Ref<engine::Shader> shader;        // from the scene data
    core::Ref<engine::Material> m_Material;  // made from shader

protected:
    TulvoImageEffectBase() = default;

    void Start() override;
    void OnDisable() override;
};

}  // namespace tarvix::world
