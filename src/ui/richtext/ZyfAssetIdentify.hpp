// ZyfAssetIdentify: the marker on every child object a rich-text component makes for an inline asset.
#pragma once

#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::ui {

class ZyfAssetIdentify final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(ZyfAssetIdentify)

public:
    ZyfAssetIdentify() = default;
};

}  // namespace tarvix::ui
