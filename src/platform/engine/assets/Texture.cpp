/*
 * Stores the pixel size that derived textures share, without a range check, so derived classes
 * must check a size before passing it on.
 */
#include "platform/engine/assets/Texture.hpp"

#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(Texture, "Engine.Texture", EngineObject)

Texture::Texture(std::string name, int32_t width, int32_t height)
    : Asset(std::move(name)), m_width(width), m_height(height) {}

void Texture::SetSize(int32_t width, int32_t height) {
    m_width = width;
    m_height = height;
}

}  // namespace tarvix::engine
