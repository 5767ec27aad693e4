// MeshScaleVisible: hides the meshes below its object while it is scaled to nothing.
#pragma once

#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/Transform.hpp"

namespace tarvix::world {

// Every frame: crossing to a local x scale of at most 0.01 disables the active mesh renderers below
// the object, crossing back above it enables them; nothing changes between crossings. Main thread
// only.
class MeshScaleVisible final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(MeshScaleVisible)

public:
    MeshScaleVisible() = default;

    bool meshEnable = true;           // the renderers are enabled
    core::Ref<engine::Transform> tf;  // own transform, taken at creation

private:
    void Awake() override { tf = core::Ref<engine::Transform>(GetTransform()); }
    void Update() override;
    void EnableMeshes(bool enabled);
};

}  // namespace tarvix::world
