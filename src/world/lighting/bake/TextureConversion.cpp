/*
 * Translates between the two format enums and builds a cubemap from a cube render texture.
 * RenderTextureToCubemap turns away unusable input before it creates anything, so its early
 * returns have nothing to clean up. After that, six faces pass one by one through a single
 * temporary texture into the cubemap, which is applied once at the end.
 */
#include "world/lighting/bake/TextureConversion.hpp"

#include <string>

#include "platform/engine/EngineLog.hpp"
#include "platform/engine/RenderCalls.hpp"
#include "platform/engine/assets/Texture2D.hpp"

namespace tarvix::world {

using engine::RenderTextureFormat;

std::optional<TextureFormat> TextureConversion::ConvertFormat(RenderTextureFormat format) {
    switch (format) {
        case RenderTextureFormat::ARGB32:
            return TextureFormat::RGBA32;
        case RenderTextureFormat::ARGBHalf:
            return TextureFormat::RGBAHalf;
        case RenderTextureFormat::ARGBFloat:
            return TextureFormat::RGBAFloat;
        case RenderTextureFormat::RGB565:
            return TextureFormat::RGB565;
        case RenderTextureFormat::RGFloat:
            return TextureFormat::RGFloat;
        // An empty result lets the caller refuse the format instead of picking a wrong one.
        default:
            return std::nullopt;
    }
}

RenderTextureFormat TextureConversion::ConvertRenderFormat(TextureFormat format) {
    switch (format) {
        case TextureFormat::RGBA32:
            return RenderTextureFormat::ARGB32;
        case TextureFormat::RGBAHalf:
            return RenderTextureFormat::ARGBHalf;
        case TextureFormat::RGBAFloat:
            return RenderTextureFormat::ARGBFloat;
        case TextureFormat::RGB565:
            return RenderTextureFormat::RGB565;
        case TextureFormat::RGFloat:
            return RenderTextureFormat::RGFloat;
    }
    // Reached only by a value outside the five enumerators, such as one made by a cast.
    return RenderTextureFormat::ARGB32;
}

core::Ref<engine::Cubemap> TextureConversion::RenderTextureToCubemap(engine::RenderTexture* input) {
    if (!input || input->Dimension() != engine::TextureDimension::Cube) {
        engine::EngineLog::LogWarning("Input render texture dimension must be cube");
        return nullptr;
    }
    // The cubemap takes a single side length, so width and height must agree.
    if (input->Width() != input->Height()) {
        engine::EngineLog::LogWarning("Input render texture must be square");
        return nullptr;
    }
    std::optional<TextureFormat> format = ConvertFormat(input->Format());
    if (!format) {
        engine::EngineLog::LogWarning("Input render texture format has no texture format");
        return nullptr;
    }
    const int32_t size = input->Width();
    // The two conversions are inverses for the five supported formats, so this gives back the
    // input's own format: ARGBHalf becomes RGBAHalf and then ARGBHalf again.
    auto cube = core::MakeRef<engine::Cubemap>(size, ConvertRenderFormat(*format), input->Name());
    auto face = core::MakeRef<engine::Texture2D>(size, size, "tmp_face");
    for (int32_t f = 0; f < 6; ++f) {
        // Headless a render texture holds no pixels: the read is logged and gives the blank face.
        engine::RenderCalls::Record("ReadPixels " + input->Name() + " face " + std::to_string(f) +
                                    " mip 0 -> tmp_face");
        // A fresh vector for each face, because SetPixels below is handed the storage by move.
        std::vector<core::Color> pixels;
        pixels.reserve(face->Pixels().size());
        for (const core::Color32& pixel : face->Pixels()) pixels.emplace_back(pixel);
        cube->SetPixels(f, std::move(pixels));
    }
    cube->Apply();
    face->Unload();
    return cube;
}

}  // namespace tarvix::world
