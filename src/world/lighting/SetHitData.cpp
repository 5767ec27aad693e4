/*
 * Feeds one slot of a small set of global shader vectors from the object's position, with radius
 * in w. PropertyName guards both the write and the clearing.
 */
#include "world/lighting/SetHitData.hpp"

#include "platform/engine/ShaderGlobals.hpp"
#include "platform/engine/Transform.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(SetHitData, "SetHitData", engine::ScriptBehaviour)

const char* SetHitData::PropertyName() const {
    return index >= 0 && index < static_cast<int32_t>(prop_names.size())
               ? prop_names[static_cast<size_t>(index)]
               : nullptr;
}

void SetHitData::Update() {
    const char* name = PropertyName();
    if (!name) return;
    core::Vector3 position = GetTransform()->Position();
    engine::ShaderGlobals::SetVector(name, {position.x, position.y, position.z, radius});
}

// Globals keep their last value, so without this the hit point would stay behind after disabling.
void SetHitData::OnDisable() {
    if (const char* name = PropertyName()) engine::ShaderGlobals::SetVector(name, {0, 0, 0, 0});
}

}  // namespace tarvix::world
