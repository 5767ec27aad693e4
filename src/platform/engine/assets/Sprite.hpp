// Sprite: a rectangle of a texture, with a pivot.
#pragma once

#include "platform/core/Rect.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/core/Vector4.hpp"
#include "platform/engine/assets/Texture2D.hpp"

namespace tarvix::engine {

class Sprite final : public Asset {
    TARVIX_OBJECT(Sprite)

public:
    // Fails with an argument error for a null texture or a rectangle (pixels) outside it. The pivot is
    // a fraction of the rectangle.
    static core::Ref<Sprite> Create(core::Ref<Texture2D> texture, const core::Rect& rect,
                                    const core::Vector2& pivot = {0.5f, 0.5f}, std::string name = "");

    Texture2D* GetTexture() const { return m_texture.get(); }
    const core::Rect& GetRect() const { return m_rect; }
    const core::Vector2& Pivot() const { return m_pivot; }
    // Pixels kept unstretched at the left (x), bottom (y), right (z) and top (w) of a sliced image.
    const core::Vector4& Border() const { return m_border; }
    // Fails with an argument error for a negative border or one wider or taller than the rectangle.
    void SetBorder(const core::Vector4& border);

    Sprite(core::Ref<Texture2D> texture, const core::Rect& rect, const core::Vector2& pivot,
           std::string name);

private:
    void ReleaseData() override { m_texture = nullptr; }

    core::Ref<Texture2D> m_texture;  // the image it cuts from
    core::Rect m_rect;               // pixels of the texture
    core::Vector2 m_pivot;           // fraction of the rectangle
    core::Vector4 m_border;          // pixels: left, bottom, right, top
};

}  // namespace tarvix::engine
