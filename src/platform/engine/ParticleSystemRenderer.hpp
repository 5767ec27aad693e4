// ParticleSystemRenderer: the renderer of a particle system, with its shared material and the
// material instance of its own.
#pragma once

#include "platform/core/Object.hpp"
#include "platform/engine/Renderer.hpp"
#include "platform/engine/assets/Material.hpp"

namespace tarvix::engine {

// The shared material may be used by many renderers; GetMaterial gives this renderer a copy of its
// own on first use (named after the source with " (Instance)"), which then becomes the material it
// draws with. A material set with SetMaterial counts as its own: it is not copied again. Main
// thread only.
class ParticleSystemRenderer final : public Renderer {
    TARVIX_OBJECT(ParticleSystemRenderer)

public:
    ParticleSystemRenderer() = default;

    // What it draws with; null without a material.
    Material* SharedMaterial() const;
    void SetSharedMaterial(core::Ref<Material> material);
    // Its own instance of the material it draws with, made on first use; null without a material.
    Material* GetMaterial();
    void SetMaterial(core::Ref<Material> material);

private:
    core::Ref<Material> m_material;  // drawn with; may be shared
    bool m_ownsMaterial = false;     // m_material is this renderer's own
};

}  // namespace tarvix::engine
