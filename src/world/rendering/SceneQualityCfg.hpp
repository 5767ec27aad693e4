// SceneQualityCfg: the scene's lists of objects to show and hide per quality setting, for the scripts.
#pragma once

#include "platform/core/Array.hpp"
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"

namespace tarvix::world {

// The objects to hide and to show for one setting; scripts may make their own.
class SceneQualityInfo final : public core::Object {
    TARVIX_OBJECT(SceneQualityInfo)

public:
    using Objects = core::Ref<core::Array<core::Ref<engine::GameObject>>>;

    SceneQualityInfo() = default;

    Objects hideList;  // may be null
    Objects showList;  // may be null
};

// Data only: nothing in the client reads the lists. Main thread only.
class SceneQualityCfg final : public engine::Behaviour {
    TARVIX_OBJECT(SceneQualityCfg)

public:
    SceneQualityCfg() = default;

    core::Ref<SceneQualityInfo> mLowSceneInfo;     // low scene setting
    core::Ref<SceneQualityInfo> mHightSceneInfo;   // high scene setting; name kept for compatibility
    core::Ref<SceneQualityInfo> mBattleSceneInfo;  // battle scene setting
};

}  // namespace tarvix::world
