// SceneGroupInfo: restores the baked lightmap placement of the renderers of an instantiated scene group.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Vector4.hpp"
#include "platform/engine/Renderer.hpp"
#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::world {

// One renderer's baked placement.
struct RendererInfo {
    core::Ref<engine::Renderer> Target;  // may be gone when the template lost it
    int32_t LightmapIndex = -1;          // baked lightmap
    core::Vector4 LightmapOffsetScale;   // scale x, scale y, offset x, offset y
};

// When created, gives every entry whose renderer still exists its lightmap index and placement. The
// scene libraries' copies of this component behave the same and are served by this one. Main thread
// only.
class SceneGroupInfo final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(SceneGroupInfo)

public:
    SceneGroupInfo() = default;

    std::vector<RendererInfo> RendererList;  // set by the scene data before creation

protected:
    void Awake() override;
};

}  // namespace tarvix::world
