// Asset: base of the engine's asset objects (textures, sprites, fonts, shaders, materials, clips).
#pragma once

#include <string>

#include "platform/engine/EngineObject.hpp"

namespace tarvix::engine {

class AsyncOperation;

// Assets are held by the engine from creation until unloaded, like the loaded assets of a game:
// Unload (or Resources::UnloadAsset) frees one at once; Resources::UnloadUnusedAssets frees every one
// that nothing else holds. An unloaded asset has no data and tests as destroyed. Main thread only.
class Asset : public EngineObject {
public:
    // Frees the data; a second call does nothing.
    void Unload();

    // Unloads every asset that only the engine holds, in the next frame.
    static core::Ref<AsyncOperation> UnloadUnused();
    // Live assets (tests, diagnostics).
    static int32_t LiveCount();

protected:
    // Registers the asset: a derived constructor must not fail after it (check arguments first).
    explicit Asset(std::string name);

    // Drops what the asset holds (pixels, samples, references to other assets).
    virtual void ReleaseData() {}

private:
    friend class FrameLoop;
    // Runs a pending UnloadUnused; called once a frame.
    static void StepUnloads();
    // Unloads every asset (FrameLoop::Reset).
    static void UnloadAll();
};

}  // namespace tarvix::engine
