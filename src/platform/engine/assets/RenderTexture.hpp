// RenderTexture: a texture that cameras render into, with a pool of temporary ones.
#pragma once

#include "platform/engine/assets/Texture.hpp"

namespace tarvix::engine {

// Headless: nothing is rendered; a render texture is its size and depth-buffer bits.
class RenderTexture final : public Texture {
    TARVIX_OBJECT(RenderTexture)

public:
    // Fails with argument out of range unless both sides are 1 to 16384 pixels.
    RenderTexture(int32_t width, int32_t height, int32_t depth = 0);

    int32_t Depth() const { return m_depth; }

    // A texture of that size and depth from the pool of released ones, or a new one.
    static core::Ref<RenderTexture> GetTemporary(int32_t width, int32_t height, int32_t depth = 0);
    // Gives a temporary texture back to the pool; others are ignored.
    static void ReleaseTemporary(RenderTexture* texture);
    // Textures waiting in the pool.
    static int32_t PooledCount();

private:
    int32_t m_depth;           // depth-buffer bits
    bool m_temporary = false;  // came from GetTemporary
};

}  // namespace tarvix::engine
