/*
 * Walks the renderers below an object, picks out materials whose shader has a low and a high
 * variant, and files them by that pair so a later quality swap can treat each pair as one group.
 * FindShadowRecievers drives the work: it drops renderers by hierarchy path, asks MapQualityShader
 * for the pair, then has FindOrAddGroup supply the group. The table owns the groups and each group
 * owns its holders; an optional queue shares those same holders. No shader is changed here.
 */
#include "world/rendering/MaterialGroups.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Transform.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(MaterialHolder, "MaterialHolder", core::Object)
TARVIX_DEFINE_TYPE(ReplaceMaterial, "ReplaceMaterial", core::Object)

namespace {

struct QualityShader {
    std::string_view found;  // the shader on the material
    std::string_view low;    // shaderOld
    std::string_view high;   // shaderNew; empty: the name found
};

constexpr std::string_view kT4M3 = "TA/T4MShaders/ShaderModel3/Diffuse/T4M 3 Textures";
constexpr std::string_view kT4M3Bump = "TA/T4MShaders/ShaderModel3/Diffuse/T4M 3 Textures Bump ARM Simple";
constexpr std::string_view kT4M4 = "TA/T4MShaders/ShaderModel3/Diffuse/T4M 4 Textures";
constexpr std::string_view kT4M4Bump = "TA/T4MShaders/ShaderModel3/Diffuse/T4M 4 Textures Bump PBR Simple";

// Names are matched whole, not by prefix. The plain and the bump name of a T4M shader give the
// same pair, so materials found in either state land in one group.
constexpr std::array<QualityShader, 12> kQualityShaders{{
    {"TA/BumpedAOSpecularAlpha", "TA/CutoutSoftEdge", {}},
    {"TA/BumpedAOSpecular", "TA/Diffuse", {}},
    {"Legacy Shaders/Transparent/Cutout/Diffuse", "TA/Diffuse", {}},
    {"TA/AlphaBlendEdgeBum", "Brannoc/Cutout", {}},
    {"TA/CutoutSoftEdgeBump", "Brannoc/Cutout", {}},
    {"TA/Scene/Tree", "Brannoc/Cutout", {}},
    {"TA/Scene/GrassSp", "Brannoc/Cutout", {}},
    {"Brannoc/BumpedSpecular", "Brannoc/Emissive", {}},
    {kT4M3, kT4M3, kT4M3Bump},
    {kT4M3Bump, kT4M3, {}},
    {kT4M4, kT4M4, kT4M4Bump},
    {kT4M4Bump, kT4M4, {}},
}};

// Walks up to the root, putting each parent in front: a "Leaf" under "Tree" under "Map" gives
// "Map/Tree/Leaf".
std::string HierarchyPath(const engine::Transform& transform) {
    std::string path = transform.GetGameObject()->Name();
    for (const engine::Transform* parent = transform.Parent(); parent; parent = parent->Parent())
        path = parent->GetGameObject()->Name() + "/" + path;
    return path;
}

// A fragment may match anywhere in the path, even across a "/", and case counts. An empty list
// filters nothing, while an empty fragment matches every path.
bool Filtered(const std::string& path, const std::vector<std::string>& filters) {
    return std::any_of(filters.begin(), filters.end(),
                       [&](const std::string& fragment) { return path.find(fragment) != std::string::npos; });
}

}  // namespace

// The reference stays valid when the table grows, because the vector moves the Ref and not the
// group it points to.
ReplaceMaterial& FindOrAddGroup(MaterialTable& table, const std::string& low, const std::string& high) {
    std::string key = low + "->" + high;
    auto found =
        std::find_if(table.begin(), table.end(), [&](const auto& entry) { return entry.first == key; });
    if (found != table.end()) return *found->second;
    auto group = core::MakeRef<ReplaceMaterial>();
    group->shaderOld = low;
    group->shaderNew = high;
    table.emplace_back(std::move(key), group);
    return *group;
}

// On false, `low` and `high` keep what they held before.
bool MapQualityShader(const std::string& shader, std::string& low, std::string& high) {
    for (const QualityShader& entry : kQualityShaders) {
        if (entry.found != shader) continue;
        low = entry.low;
        high = entry.high.empty() ? shader : std::string(entry.high);
        return true;
    }
    return false;
}

void FindShadowRecievers(engine::GameObject& object, const std::vector<std::string>& filters,
                         MaterialTable& table, HolderQueue* queue) {
    for (const core::Ref<engine::Component>& component :
         object.GetComponentsInChildren(engine::Renderer::StaticType(), true)) {
        auto* renderer = static_cast<engine::Renderer*>(component.get());
        if (renderer->SharedMaterials().empty() ||
            Filtered(HierarchyPath(*renderer->GetTransform()), filters))
            continue;
        // There is no check for duplicates: a material shared by two renderers gets two holders.
        for (const core::Ref<engine::Material>& material : renderer->SharedMaterials()) {
            std::string low, high;
            if (!engine::EngineObject::IsAlive(material.get()) || !material->GetShader() ||
                !MapQualityShader(material->ShaderName(), low, high) || low == high)
                continue;
            ReplaceMaterial& group = FindOrAddGroup(table, low, high);
            auto holder = core::MakeRef<MaterialHolder>();
            holder->material = material;
            // A plain pointer, since the group already owns the holder and a counted one would
            // form a cycle.
            holder->info = &group;
            group.mats.push_back(holder);
            if (queue) queue->push_back(holder);
        }
    }
}

}  // namespace tarvix::world
