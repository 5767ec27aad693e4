// DownloadedTexture: an image received by a web request, decoded into RGBA pixels.
#pragma once

#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"
#include "platform/web/ImageDecoder.hpp"

namespace tarvix::web {

class DownloadedTexture final : public core::Object {
    TARVIX_OBJECT(DownloadedTexture)

public:
    explicit DownloadedTexture(DecodedImage image) : m_image(std::move(image)) {}

    int32_t width() const { return m_image.width; }
    int32_t height() const { return m_image.height; }
    const std::vector<uint8_t>& pixels() const { return m_image.pixels; }

private:
    DecodedImage m_image;  // the decoded pixels
};

}  // namespace tarvix::web
