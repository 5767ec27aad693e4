/*
 * Chains two null checks at start, so the shader is looked up by name only when a mesh renderer
 * and its material are both there.
 */
#include "world/rendering/WaterHack.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/MeshRenderer.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(WaterHack, "WaterHack", engine::ScriptBehaviour)

void WaterHack::Start() {
    auto* renderer = GetGameObject()->GetComponent<engine::MeshRenderer>();
    engine::Material* material = renderer ? renderer->OwnMaterial() : nullptr;
    if (material) material->SetShader(engine::Shader::Find("CalmWater/Calm Water [Single Sided]"));
}

}  // namespace tarvix::world
