// LightningChain: a line between two objects, subdivided at random every frame so that it flickers.
#pragma once

#include <vector>

#include "platform/core/Vector3.hpp"
#include "platform/engine/LineRenderer.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/assets/Material.hpp"

namespace tarvix::world {

// Each frame the game is not paused, the segment from start to target (both raised by yOffset)
// is split at a midpoint moved by up to displacement / 2 on each axis, recursively with the
// displacement halved, until it falls below the larger of detail and 0.125: 2^k + 1 points after
// k halvings. At most kMaxDepth halvings happen, so a displacement that is not a finite number
// still ends. Main thread only.
class LightningChain final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(LightningChain)

public:
    // Far above any authored displacement: 65,537 points.
    static constexpr int kMaxDepth = 16;

    LightningChain() = default;

    // Fills `points` with the bolt from src to dest (cleared first).
    void BuildPoints(const core::Vector3& src, const core::Vector3& dest,
                     std::vector<core::Vector3>& points) const;

    float detail = 1;        // smallest displacement that still splits
    float displacement = 4;  // world units, midpoint offset range of the first split
    float yOffset = 0;       // world units added to both ends' height
    core::Ref<engine::Transform> start;
    core::Ref<engine::Transform> target;
    core::Ref<engine::Material> material;         // the line's material, when set
    core::Ref<engine::LineRenderer> _lineRender;  // on the same object, added when missing
    std::vector<core::Vector3> _linePosList;      // the frame's points

    void Start() override;
    void Update() override;

private:
    void Subdivide(const core::Vector3& src, const core::Vector3& dest, float offset, int depth,
                   std::vector<core::Vector3>& points) const;
};

}  // namespace tarvix::world
