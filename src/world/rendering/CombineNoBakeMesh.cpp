/*
 * Replaces many small meshes with a few merged ones when the component starts. Collect fills `mfs`
 * with one group per material, Start cuts each group into batches by vertex count, and Merge turns
 * each batch into a new child object. Collecting ends before the first merge, so objects that
 * Merge deactivates have already been found.
 */
#include "world/rendering/CombineNoBakeMesh.hpp"

#include <algorithm>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/MeshRenderer.hpp"
#include "platform/engine/Transform.hpp"
#include "world/rendering/MeshBatches.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(CombineNoBakeMesh, "CombineNoBakeMesh", engine::ScriptBehaviour)

using engine::MeshFilter;

void CombineNoBakeMesh::Start() {
    if (hanCombine) return;
    hanCombine = true;
    Collect();
    for (const auto& [material, filters] : mfs) {
        std::vector<int32_t> counts;
        // Counts stay parallel to `filters`, since the batch indices are used to look filters up;
        // a filter without a mesh counts as 0 vertices.
        for (const core::Ref<MeshFilter>& filter : filters)
            counts.push_back(filter->SharedMesh() ? filter->SharedMesh()->VertexCount() : 0);
        for (const std::vector<size_t>& indices : SplitIntoBatches(counts)) {
            std::vector<core::Ref<MeshFilter>> batch;
            for (size_t index : indices) batch.push_back(filters[index]);
            Merge(material.get(), batch);
        }
    }
}

void CombineNoBakeMesh::Collect() {
    for (const core::Ref<engine::Component>& component :
         GetGameObject()->GetComponentsInChildren(engine::MeshRenderer::StaticType(), false)) {
        auto* renderer = static_cast<engine::MeshRenderer*>(component.get());
        MeshFilter* filter = renderer->Filter();
        if (!renderer->IsActiveAndEnabled() || !filter) continue;
        engine::Material* material = renderer->SharedMaterial();
        // Materials are compared by identity, so renderers with a null material share one group.
        auto group = std::find_if(mfs.begin(), mfs.end(),
                                  [&](const Group& entry) { return entry.first.get() == material; });
        if (group == mfs.end())
            group = mfs.insert(mfs.end(), Group{core::Ref<engine::Material>(material), {}});
        group->second.emplace_back(filter);
    }
}

void CombineNoBakeMesh::Merge(engine::Material* material, const std::vector<core::Ref<MeshFilter>>& batch) {
    std::vector<engine::CombineInstance> entries;
    for (const core::Ref<MeshFilter>& filter : batch) {
        // The matrix carries the vertices into world space, whatever the placement of each source
        // object.
        entries.push_back({filter->SharedMesh(), filter->GetTransform()->LocalToWorldMatrix()});
        filter->GetGameObject()->SetActive(false);
    }
    auto mesh = core::MakeRef<engine::Mesh>();
    mesh->CombineMeshes(entries);
    std::string name = "DymCombineMesh_" + (material ? material->Name() : std::string());
    auto merged = core::MakeRef<engine::GameObject>(name);
    merged->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    merged->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(core::Ref<engine::Material>(material));
    // Keeps the world placement: the vertices are already in world coordinates, and taking on this
    // object's transform would move them twice.
    merged->GetTransform()->SetParent(GetTransform(), true);
}

}  // namespace tarvix::world
