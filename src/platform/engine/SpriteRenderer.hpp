// SpriteRenderer: a renderer that draws one sprite in the scene.
#pragma once

#include "platform/core/Object.hpp"
#include "platform/engine/Renderer.hpp"
#include "platform/engine/assets/Sprite.hpp"

namespace tarvix::engine {

// Carries its sprite beside the renderer's sorting state; nothing draws.
class SpriteRenderer final : public Renderer {
    TARVIX_OBJECT(SpriteRenderer)

public:
    SpriteRenderer() = default;

    Sprite* GetSprite() const { return m_sprite.get(); }
    void SetSprite(core::Ref<Sprite> sprite) { m_sprite = std::move(sprite); }

private:
    core::Ref<Sprite> m_sprite;  // null: draws nothing
};

}  // namespace tarvix::engine
