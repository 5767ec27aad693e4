// Texture: base of the images the engine knows (2D textures, render textures).
#pragma once

#include <cstdint>

#include "platform/engine/assets/Asset.hpp"

namespace tarvix::engine {

class Texture : public Asset {
    TARVIX_OBJECT(Texture)

public:
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }

protected:
    Texture(std::string name, int32_t width, int32_t height);
    void SetSize(int32_t width, int32_t height);

private:
    int32_t m_width;   // pixels
    int32_t m_height;  // pixels
};

}  // namespace tarvix::engine
