// ImageEffects: what the device offers image effects: the support queries effects check at start.
#pragma once

#include "platform/engine/assets/RenderTexture.hpp"

namespace tarvix::engine {

// Headless, everything is supported unless a test says otherwise. Main thread only.
class ImageEffects {
public:
    ImageEffects() = delete;

    static bool Supported();
    static bool SupportsRenderTextureFormat(RenderTextureFormat format);
    // Tests play a device without image effects, or without one format.
    static void SetSupported(bool supported);
    static void SetFormatSupported(RenderTextureFormat format, bool supported);
    static void ResetForTests();
};

}  // namespace tarvix::engine
