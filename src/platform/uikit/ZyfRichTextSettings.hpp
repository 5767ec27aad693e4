// ZyfRichTextSettings: the process-wide set-up of the rich-text component (ZyfRichText.Init,
// ZyfRichText.editorMode, ZyfRichText.assetDelegate), made by the boot before any such component exists.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Type.hpp"
#include "platform/engine/EngineObject.hpp"

namespace tarvix::uikit {

// How many records each pool of the rich-text component holds.
struct RichTextPoolSizes {
    int32_t lines = 0;
    int32_t characters = 0;
    int32_t assets = 0;
    int32_t links = 0;
};

// The rich-text component reads these when it lays out text and loads inline assets. Main thread only.
class ZyfRichTextSettings {
public:
    using PoolSizes = RichTextPoolSizes;
    // The asset of an inline asset key ("bundle,name,..."), by the type asked for; null when none.
    using AssetDelegate = std::function<core::Ref<engine::EngineObject>(const std::string& assetPath,
                                                                        const core::Type* assetType)>;

    ZyfRichTextSettings() = delete;

    // Fills the record pools once (later calls keep the first sizes): 5 lines, 20 characters,
    // 5 assets and 5 links unless told otherwise.
    static void Init(PoolSizes sizes = PoolSizes{5, 20, 5, 5});
    static bool IsInited() { return s_inited; }
    static PoolSizes Pools() { return s_pools; }

    static inline bool editorMode = true;       // the component runs in its editor (the boot clears it)
    static inline AssetDelegate assetDelegate;  // inline asset lookup; none until the boot installs one

    // Back to the state at start (tests).
    static void Reset();

private:
    static inline bool s_inited = false;
    static inline PoolSizes s_pools;
};

}  // namespace tarvix::uikit
