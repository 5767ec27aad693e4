// LoaderComponent: the loader's per-frame component on its persistent object "AssetBundleManager".
#pragma once

#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::resources {

class LoaderComponent final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(LoaderComponent)

public:
    void Update() override;
};

}  // namespace tarvix::resources
