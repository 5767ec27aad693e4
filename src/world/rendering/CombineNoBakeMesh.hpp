// CombineNoBakeMesh: merges the static meshes below its object into one mesh per material batch.
#pragma once

#include <utility>
#include <vector>

#include "platform/engine/MeshFilter.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/assets/Material.hpp"

namespace tarvix::world {

// At start, once: every active mesh renderer of its object and below with a mesh filter on its own
// object is grouped by its first shared material (materials in order of first appearance); each
// material's meshes are split into batches of at most 6500 vertices (see SplitIntoBatches) and each
// batch becomes one object "DymCombineMesh_<material name>" under this object, drawing the batch's
// meshes merged in world space with that material. The source objects are deactivated. Main thread
// only.
class CombineNoBakeMesh final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(CombineNoBakeMesh)

public:
    using Group = std::pair<core::Ref<engine::Material>, std::vector<core::Ref<engine::MeshFilter>>>;

    CombineNoBakeMesh() = default;

    bool hanCombine = false;  // the merge has run; name kept for compatibility
    std::vector<Group> mfs;   // material and its mesh filters, in order of first appearance

protected:
    void Start() override;

private:
    void Collect();
    void Merge(engine::Material* material, const std::vector<core::Ref<engine::MeshFilter>>& batch);
};

}  // namespace tarvix::world
