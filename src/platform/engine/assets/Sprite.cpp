/*
 * Cuts a sprite out of a texture after checking that the rectangle fits. Create does the checks
 * and the constructor only stores, so Create is the way to get a checked sprite. SetBorder later
 * measures against the stored rectangle.
 */
#include "platform/engine/assets/Sprite.hpp"

#include "platform/core/Exception.hpp"
#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(Sprite, "Engine.Sprite", EngineObject)

Sprite::Sprite(core::Ref<Texture2D> texture, const core::Rect& rect, const core::Vector2& pivot,
               std::string name)
    : Asset(std::move(name)), m_texture(std::move(texture)), m_rect(rect), m_pivot(pivot) {}

core::Ref<Sprite> Sprite::Create(core::Ref<Texture2D> texture, const core::Rect& rect,
                                 const core::Vector2& pivot, std::string name) {
    // Must come first, since the size checks below read the texture.
    if (!EngineObject::IsAlive(texture.get()))
        throw core::Exception(core::ExceptionKind::Argument, "a sprite needs a live texture");
    // Edges may touch the texture's: on a 64-pixel width, a right edge at 64 passes and one at 65
    // fails.
    bool inside = rect.width > 0 && rect.height > 0 && rect.x >= 0 && rect.y >= 0 &&
                  rect.XMax() <= static_cast<float>(texture->Width()) &&
                  rect.YMax() <= static_cast<float>(texture->Height());
    if (!inside) {
        throw core::Exception(core::ExceptionKind::Argument,
                              "the sprite rectangle must lie inside the " + std::to_string(texture->Width()) +
                                  " x " + std::to_string(texture->Height()) + " texture");
    }
    return core::MakeRef<Sprite>(std::move(texture), rect, pivot, std::move(name));
}

void Sprite::SetBorder(const core::Vector4& border) {
    // Opposite borders share one side: in a rectangle 100 wide, left 60 with right 40 fits, but
    // right 41 does not.
    bool fits = border.x >= 0 && border.y >= 0 && border.z >= 0 && border.w >= 0 &&
                border.x + border.z <= m_rect.width && border.y + border.w <= m_rect.height;
    if (!fits)
        throw core::Exception(core::ExceptionKind::Argument, "the sprite border must fit its rectangle");
    m_border = border;
}

}  // namespace tarvix::engine
