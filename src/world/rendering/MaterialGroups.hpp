// MaterialGroups: the switchable materials of the quality swap, grouped by their pair of shaders.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Renderer.hpp"
#include "platform/engine/assets/Material.hpp"

namespace tarvix::world {

class ReplaceMaterial;

// One collected material.
class MaterialHolder final : public core::Object {
    TARVIX_OBJECT(MaterialHolder)

public:
    MaterialHolder() = default;

    core::Ref<engine::Material> material;  // a shared material of some renderer
    core::Ref<engine::Renderer> renderer;  // always null
    bool hideNotReplace = false;           // read by nothing
    ReplaceMaterial* info = nullptr;       // the group holding this holder (it outlives its holders' use)
};

// The materials that share one low and one high shader, in order of collection.
class ReplaceMaterial final : public core::Object {
    TARVIX_OBJECT(ReplaceMaterial)

public:
    ReplaceMaterial() = default;

    std::vector<core::Ref<MaterialHolder>> mats;  // in collection order
    std::string shaderOld;                        // low-quality shader name
    std::string shaderNew;                        // high-quality shader name
};

// A table from the key low + "->" + high to its group, in insertion order.
using MaterialTable = std::vector<std::pair<std::string, core::Ref<ReplaceMaterial>>>;
// The holders of a loaded object not yet applied, first in first out.
using HolderQueue = std::deque<core::Ref<MaterialHolder>>;

// The group of that shader pair, made and added when the table has none.
ReplaceMaterial& FindOrAddGroup(MaterialTable& table, const std::string& low, const std::string& high);

// The low and high shader names for a material found on `shader`; false when that shader is not
// switchable.
bool MapQualityShader(const std::string& shader, std::string& low, std::string& high);

// Collects the switchable materials of every renderer below `object` (inactive ones included, those
// whose hierarchy path contains a fragment of `filters` skipped) into `table`, and enqueues each new
// holder when `queue` is given.
void FindShadowRecievers(engine::GameObject& object, const std::vector<std::string>& filters,
                         MaterialTable& table, HolderQueue* queue);

}  // namespace tarvix::world
