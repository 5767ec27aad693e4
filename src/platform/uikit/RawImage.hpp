// RawImage: a graphic that shows a texture, or a rectangle of it.
#pragma once

#include "platform/core/Rect.hpp"
#include "platform/engine/assets/Texture.hpp"
#include "platform/uikit/MaskableGraphic.hpp"

namespace tarvix::uikit {

// Without a texture it shows the white texture.
class RawImage final : public MaskableGraphic {
    TARVIX_OBJECT(RawImage)

public:
    RawImage() = default;

    engine::Texture* GetTexture() const { return m_texture.get(); }
    void SetTexture(core::Ref<engine::Texture> texture);
    const core::Rect& UvRect() const { return m_uvRect; }
    void SetUvRect(const core::Rect& rect);

    engine::Texture* MainTexture() const override;

protected:
    void PopulateMesh(MeshBuilder& mesh) override;

private:
    core::Ref<engine::Texture> m_texture;  // may be null
    core::Rect m_uvRect{0, 0, 1, 1};       // part of the texture shown, as fractions
};

}  // namespace tarvix::uikit
