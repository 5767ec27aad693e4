// TextureConversion: texture formats of render-texture formats and back, and a cube render texture
// read into a cubemap.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/engine/assets/Cubemap.hpp"
#include "platform/engine/assets/RenderTexture.hpp"

namespace tarvix::world {

// The pixel formats of readable textures that render textures have counterparts of.
enum class TextureFormat : int32_t { RGBA32 = 0, RGBAHalf = 1, RGBAFloat = 2, RGB565 = 3, RGFloat = 4 };

struct TextureConversion {
    // ARGB32 → RGBA32, ARGBHalf → RGBAHalf, ARGBFloat → RGBAFloat, otherwise the texture format of the
    // same name; none for a render format without one (Default, DefaultHDR, Depth).
    static std::optional<TextureFormat> ConvertFormat(engine::RenderTextureFormat format);
    static engine::RenderTextureFormat ConvertRenderFormat(TextureFormat format);
    // A cubemap of the render texture's size and format without mips, each face read from mip 0
    // through the temporary texture "tmp_face". A texture that is not a square cube, or whose format
    // has no texture format, logs a warning and gives null.
    static core::Ref<engine::Cubemap> RenderTextureToCubemap(engine::RenderTexture* input);
};

}  // namespace tarvix::world
