// UIParticle: clips the particle renderers below it to the UI mask above it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/ParticleSystemRenderer.hpp"
#include "platform/engine/RectTransform.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/assets/Material.hpp"

namespace tarvix::ui {

// One renderer's materials.
struct MatEntry {
    core::Ref<engine::ParticleSystemRenderer> render;  // the renderer
    core::Ref<engine::Material> customMat;             // the mask-aware copy, or null
    core::Ref<engine::Material> baseMat;               // the renderer's own material instance, or null
    int32_t count = 0;                                 // set to 1
    int32_t id = 0;                                    // not set
};

// At its first enable it gives every active particle renderer below it (its own object included) a
// copy of its material with the mask-aware shader of the same family, looked up through the script
// shader callback of "GameManager"; a shader outside the family table leaves the renderer as it is.
// While enabled under a stencil or rectangle mask (the nearest one below the canvas), the copies show
// and carry the mask's world corners as "_MinX", "_MinY", "_MaxX" and "_MaxY"; otherwise the
// renderers show their own materials. Main thread only.
class UIParticle final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(UIParticle)

public:
    UIParticle() = default;

    // Applies the mask rectangle again.
    void ResetMask() { UpdateMaterial(); }
    // ResetMask on every active UIParticle at and below `go`.
    static void ResetMask(engine::GameObject& go);
    // Destroys the copies and forgets the entries; the renderers stay known and keep what they show.
    void ClearAll();

    // The mask-aware shader name for a renderer's shader name; empty when it has none.
    static std::string_view MaskShaderFor(std::string_view shaderName);

    std::vector<core::Ref<engine::ParticleSystemRenderer>> renders;  // found at the first enable
    std::vector<MatEntry> m_List;                                    // one per renderer
    bool CurMatIsDefault = true;                                     // the renderers show their own materials

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { ClearAll(); }

private:
    // Name kept for compatibility.
    void SetDefalutMaterial();
    void UpdateMaterial();
    void RestoreMaterials();
    // The nearest stencil or rectangle mask from this object up, stopping before the first canvas.
    engine::RectTransform* FindMask() const;

    bool m_setUp = false;  // SetDefalutMaterial has run
};

}  // namespace tarvix::ui
