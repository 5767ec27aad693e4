// RawImage: a graphic that shows a texture, or a rectangle of it.
#pragma once

#include "platform/core/Rect.hpp"
#include "platform/engine/assets/Texture.hpp"
#include "platform/uikit/Graphic.hpp"

namespace tarvix::uikit {

class RawImage final : public Graphic {
    TARVIX_OBJECT(RawImage)

public:
    RawImage() = default;

    engine::Texture* GetTexture() const { return m_texture.get(); }
    void SetTexture(core::Ref<engine::Texture> texture) { m_texture = std::move(texture); }
    const core::Rect& UvRect() const { return m_uvRect; }
    void SetUvRect(const core::Rect& rect) { m_uvRect = rect; }

private:
    core::Ref<engine::Texture> m_texture;  // may be null
    core::Rect m_uvRect{0, 0, 1, 1};       // part of the texture shown, as fractions
};

}  // namespace tarvix::uikit
