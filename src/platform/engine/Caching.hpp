// Caching: the switches of the engine's asset-bundle cache.
#pragma once

namespace tarvix::engine {

// The asset-bundle container reads this when it stores downloaded bundles. Main thread only.
class Caching {
public:
    Caching() = delete;

    // On unless switched off: cached bundles are stored compressed.
    static bool CompressionEnabled();
    static void SetCompressionEnabled(bool enabled);
};

}  // namespace tarvix::engine
