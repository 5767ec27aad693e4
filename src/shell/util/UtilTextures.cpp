// Util: temporary render textures with the engine's format and colour-space values.
#include <string>

#include "platform/core/Exception.hpp"
#include "platform/engine/assets/RenderTexture.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::shell {

namespace {

constexpr int32_t kLastFormat = static_cast<int32_t>(engine::RenderTextureFormat::Depth);
constexpr int32_t kLastReadWrite = static_cast<int32_t>(engine::RenderTextureReadWrite::sRGB);

// Both ends are allowed: with last = 2, the values 0, 1 and 2 pass, while -1 and 3 throw with the
// value and the range in the message.
void requireInRange(int32_t value, int32_t last, const char* what) {
    if (value < 0 || value > last) {
        throw core::Exception(core::ExceptionKind::ArgumentOutOfRange,
                              std::string("GetTextureTemporary: ") + what + " " + std::to_string(value) +
                                  " is not 0 to " + std::to_string(last));
    }
}

}  // namespace

// Checks the format, colour-space mode and sample count before asking for a texture, so a refused
// argument throws with no texture taken. Width, height and depthBuffer go to the engine unchecked.
core::Ref<engine::RenderTexture> Util::GetTextureTemporary(int32_t width, int32_t height, int32_t depthBuffer,
                                                           int32_t format, int32_t readOrWrite,
                                                           int32_t antiAliasing) {
    requireInRange(format, kLastFormat, "format");
    requireInRange(readOrWrite, kLastReadWrite, "colour-space mode");
    if (antiAliasing != 1 && antiAliasing != 2 && antiAliasing != 4 && antiAliasing != 8) {
        throw core::Exception(core::ExceptionKind::ArgumentOutOfRange,
                              "GetTextureTemporary: anti-aliasing takes 1, 2, 4 or 8 samples, not " +
                                  std::to_string(antiAliasing));
    }
    // The cast itself accepts any number, so it relies on the range check above.
    core::Ref<engine::RenderTexture> texture = engine::RenderTexture::GetTemporary(
        width, height, depthBuffer, static_cast<engine::RenderTextureFormat>(format));
    // GetTemporary is given only the size, depth and format here, so the remaining settings are
    // written to the texture before the caller receives it.
    texture->SetReadWrite(static_cast<engine::RenderTextureReadWrite>(readOrWrite));
    texture->SetAntiAliasing(antiAliasing);
    texture->SetUseMipMap(false);
    texture->SetAutoGenerateMips(false);
    return texture;
}

}  // namespace tarvix::shell
