// RenderTexture: a texture that cameras render into, with a pool of temporary ones.
#pragma once

#include "platform/engine/assets/Texture.hpp"

namespace tarvix::engine {

// Pixel formats of render textures. Default is the device's 8-bit colour format, DefaultHDR its
// floating-point one.
enum class RenderTextureFormat : int32_t {
    Default = 0,     // 8 bits a channel, RGBA
    DefaultHDR = 1,  // floating point RGBA
    ARGB32 = 2,      // 8 bits a channel
    RGB565 = 3,      // 16 bits, no alpha
    ARGBHalf = 4,    // 16-bit float a channel
    ARGBFloat = 5,   // 32-bit float a channel
    RGFloat = 6,     // two 32-bit float channels
    Depth = 7,       // depth only
};

// The colour space a render texture's values are kept in: the project's default, linear or sRGB.
enum class RenderTextureReadWrite : int32_t { Default = 0, Linear = 1, sRGB = 2 };

// What a render texture holds: one image or the six faces of a cube.
enum class TextureDimension : int32_t { Tex2D = 0, Cube = 1 };

// Headless: nothing is rendered; a render texture is its size, depth-buffer bits, format and the
// settings scripts give it.
class RenderTexture final : public Texture {
    TARVIX_OBJECT(RenderTexture)

public:
    // Fails with argument out of range unless both sides are 1 to 16384 pixels.
    RenderTexture(int32_t width, int32_t height, int32_t depth = 0,
                  RenderTextureFormat format = RenderTextureFormat::Default);

    int32_t Depth() const { return m_depth; }
    RenderTextureFormat Format() const { return m_format; }
    TextureDimension Dimension() const { return m_dimension; }
    void SetDimension(TextureDimension dimension) { m_dimension = dimension; }
    int32_t AntiAliasing() const { return m_antiAliasing; }
    void SetAntiAliasing(int32_t samples) { m_antiAliasing = samples; }
    RenderTextureReadWrite ReadWrite() const { return m_readWrite; }
    void SetReadWrite(RenderTextureReadWrite readWrite) { m_readWrite = readWrite; }
    bool UseMipMap() const { return m_useMipMap; }
    void SetUseMipMap(bool use) { m_useMipMap = use; }
    bool AutoGenerateMips() const { return m_autoGenerateMips; }
    void SetAutoGenerateMips(bool generate) { m_autoGenerateMips = generate; }
    bool IsTemporary() const { return m_temporary; }

    // A texture of that size, depth and format from the pool of released ones (its name and settings
    // back at their start values), or a new one.
    static core::Ref<RenderTexture> GetTemporary(int32_t width, int32_t height, int32_t depth = 0,
                                                 RenderTextureFormat format = RenderTextureFormat::Default);
    // Gives a temporary texture back to the pool; others, and one already back, are ignored.
    static void ReleaseTemporary(RenderTexture* texture);
    // Textures waiting in the pool.
    static int32_t PooledCount();
    // Temporary textures handed out and not yet given back.
    static int32_t OutstandingCount();
    // Empties the pool and zeroes the outstanding count (the engine's reset).
    static void ResetTemporaries();

private:
    void ResetSettings();

    int32_t m_depth;                                                       // depth-buffer bits
    RenderTextureFormat m_format;                                          // pixel format
    TextureDimension m_dimension = TextureDimension::Tex2D;                // image or cube
    int32_t m_antiAliasing = 1;                                            // samples per pixel
    RenderTextureReadWrite m_readWrite = RenderTextureReadWrite::Default;  // colour space
    bool m_useMipMap = false;                                              // has a mip chain
    bool m_autoGenerateMips = true;                                        // mips follow each render
    bool m_temporary = false;                                              // came from GetTemporary
    bool m_handedOut = false;                                              // temporary and not in the pool
};

}  // namespace tarvix::engine
