// Cubemap: a texture of six square faces of colour pixels.
#pragma once

#include <array>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/engine/assets/RenderTexture.hpp"
#include "platform/engine/assets/Texture.hpp"

namespace tarvix::engine {

// Faces are numbered 0 (+x), 1 (-x), 2 (+y), 3 (-y), 4 (+z), 5 (-z); a face's pixels run row by row
// from the top-left. Main thread only.
class Cubemap final : public Texture {
    TARVIX_OBJECT(Cubemap)

public:
    // Every face transparent black; fails with argument out of range unless the size is 1 to 16384.
    Cubemap(int32_t size, RenderTextureFormat format = RenderTextureFormat::ARGB32, std::string name = "");

    RenderTextureFormat Format() const { return m_format; }
    // Fails with argument out of range for a face outside 0 to 5.
    const std::vector<core::Color>& GetPixels(int32_t face) const;
    // Fails as GetPixels, and with an argument error unless there are size × size pixels.
    void SetPixels(int32_t face, std::vector<core::Color> pixels);
    // Uploads the pixels; headless it only counts the calls.
    void Apply() { ++m_applies; }
    int32_t ApplyCount() const { return m_applies; }

private:
    void ReleaseData() override;
    size_t CheckedFace(int32_t face) const;

    RenderTextureFormat m_format;                     // pixel format
    std::array<std::vector<core::Color>, 6> m_faces;  // Width() × Width() pixels each
    int32_t m_applies = 0;                            // Apply calls
};

}  // namespace tarvix::engine
