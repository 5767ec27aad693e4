// Image: a graphic that shows a sprite.
#pragma once

#include "platform/engine/assets/Sprite.hpp"
#include "platform/uikit/Graphic.hpp"

namespace tarvix::uikit {

class Image final : public Graphic {
    TARVIX_OBJECT(Image)

public:
    Image() = default;

    engine::Sprite* GetSprite() const { return m_sprite.get(); }
    void SetSprite(core::Ref<engine::Sprite> sprite) { m_sprite = std::move(sprite); }
    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

private:
    core::Ref<engine::Sprite> m_sprite;  // may be null: a plain coloured rectangle
};

}  // namespace tarvix::uikit
