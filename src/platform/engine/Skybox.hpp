// Skybox: the sky component of a camera's object: the sky material that camera clears to.
#pragma once

#include "platform/engine/Behaviour.hpp"
#include "platform/engine/assets/Material.hpp"

namespace tarvix::engine {

// Main thread only.
class Skybox final : public Behaviour {
    TARVIX_OBJECT(Skybox)

public:
    Skybox() = default;

    Material* SkyMaterial() const { return m_material.get(); }
    void SetSkyMaterial(core::Ref<Material> material) { m_material = std::move(material); }

private:
    core::Ref<Material> m_material;  // null: the scene's sky (RenderSettings::Skybox)
};

}  // namespace tarvix::engine
