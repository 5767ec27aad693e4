/*
 * Copies the stored lightmap index and scale-offset of each entry onto its renderer during Awake,
 * so RendererList must be filled before that call.
 */
#include "world/rendering/SceneGroupInfo.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(SceneGroupInfo, "SceneGroupInfo", engine::ScriptBehaviour)

void SceneGroupInfo::Awake() {
    for (const RendererInfo& info : RendererList) {
        if (!engine::EngineObject::IsAlive(info.Target.get())) continue;
        info.Target->SetLightmapIndex(info.LightmapIndex);
        info.Target->SetLightmapScaleOffset(info.LightmapOffsetScale);
    }
}

}  // namespace tarvix::world
